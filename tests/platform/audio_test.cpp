// Vorbis clips and the OpenAL mix, heard through the loopback device.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ogg_fixtures.h"
#include "platform/openal_audio.h"
#include "platform/vorbis_clip.h"

using namespace engine;
using platform::OpenAlAudioDevice;

namespace {

// Frames per second of both the loopback device and most test tones, so seconds * kRate counts
// frames on either side.
constexpr int kRate = 44100;

// Builds a clip in memory, without the Vorbis decoder, so the mixing tests depend on the device
// alone. Full scale is 32767: an amplitude of 0.5 peaks at about 16384.
AudioClipPtr ToneClip(float amplitude, float seconds, int channels, float hertz = 440) {
  const auto tone = fixtures::Tone(hertz, amplitude, seconds, channels, kRate);
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tone";
  clip->channels = channels;
  clip->sampleRate = kRate;
  for (float v : tone) clip->samples.push_back(static_cast<int16_t>(std::lround(v * 32767.0f)));
  return clip;
}

struct Level {
  double rmsLeft = 0, rmsRight = 0;
  float peak = 0;
};

// Takes interleaved left and right samples and gives each side's root mean square, with one peak
// for both. The input needs at least one frame, since the sums are divided by the frame count.
Level Measure(const std::vector<float>& stereo) {
  Level l;
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
    l.rmsLeft += double(stereo[i]) * stereo[i];
    l.rmsRight += double(stereo[i + 1]) * stereo[i + 1];
    l.peak = std::max({l.peak, std::abs(stereo[i]), std::abs(stereo[i + 1])});
  }
  const double frames = static_cast<double>(stereo.size() / 2);
  l.rmsLeft = std::sqrt(l.rmsLeft / frames);
  l.rmsRight = std::sqrt(l.rmsRight / frames);
  return l;
}

class LoopbackTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test's body from running, so the tests use device without
  // checking it again.
  void SetUp() override {
    device = OpenAlAudioDevice::OpenLoopback(kRate);
    ASSERT_NE(device, nullptr) << "OpenAL Soft has no loopback device";
  }
  /// Mixes `seconds` of output.
  std::vector<float> Render(float seconds) {
    // Two floats a frame, left and right: half a second is 22050 frames and 44100 floats. The
    // voices move on by the time rendered here, not by the clock on the wall.
    std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
    device->Render(out);
    return out;
  }
  std::unique_ptr<OpenAlAudioDevice> device;
};

TEST(VorbisClip, DecodesWhatWasEncoded) {
  const auto tone = fixtures::Tone(441, 0.5f, 0.5f, 2, kRate);
  const auto file = fixtures::EncodeVorbis(tone, 2, kRate);
  std::string error;
  const AudioClipPtr clip = platform::DecodeVorbis(file, "tone", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, kRate);
  EXPECT_EQ(clip->frames(), static_cast<int64_t>(tone.size() / 2)) << "the exact length survives";
  int peak = 0, crossings = 0;
  // Steps by two to look at the left channel only. A sign change between neighbouring frames is a
  // crossing, two in each cycle: 441 Hz for half a second is 220.5 cycles, so about 441 crossings.
  for (size_t i = 0; i + 2 < clip->samples.size(); i += 2) {
    peak = std::max(peak, std::abs(int(clip->samples[i])));
    crossings += (clip->samples[i] < 0) != (clip->samples[i + 2] < 0);
  }
  // Half of full scale, with about a tenth allowed either way because Vorbis is lossy.
  EXPECT_NEAR(peak, 16384, 1600);
  EXPECT_NEAR(crossings, 441, 4) << "the pitch survives";
}

/// A plain decode from the start, to hold the parallel one against.
std::vector<int16_t> DecodeFromTheStart(std::vector<uint8_t> file) {
  // The stream reads from the vector's own memory, so file has to live until the stream is closed.
  // NOCLOSE below leaves that closing to fclose, after ov_clear.
  FILE* in = fmemopen(file.data(), file.size(), "rb");
  OggVorbis_File vf;
  std::vector<int16_t> out;
  if (in == nullptr || ov_open_callbacks(in, &vf, nullptr, 0, OV_CALLBACKS_NOCLOSE) != 0) return out;
  char chunk[8192];
  int section = 0;
  // ov_read returns bytes, not samples, so n is added to the char pointer before the cast. The
  // arguments ask for little-endian, 16-bit, signed samples; 0 at the end or a negative error ends
  // the loop.
  for (long n; (n = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section)) > 0;)
    out.insert(out.end(), reinterpret_cast<int16_t*>(chunk), reinterpret_cast<int16_t*>(chunk + n));
  ov_clear(&vf);
  std::fclose(in);
  return out;
}

TEST(VorbisClip, LongClipsDecodedInPartsMatchOneDecodeFromTheStart) {
  // A rising sweep: a part put at the wrong place or a seam that lost or doubled samples shows.
  constexpr int kSeconds = 11;
  std::vector<float> sweep(static_cast<size_t>(kSeconds * kRate) * 2);
  double phase = 0;
  for (size_t i = 0; i < sweep.size() / 2; ++i) {
    // Adds up the phase step by step so that the wave stays continuous while its pitch climbs from
    // 100 Hz to 760 Hz over the 11 seconds.
    phase += 2 * 3.14159265358979 * (100.0 + 60.0 * static_cast<double>(i) / kRate) / kRate;
    // The channels differ in level and phase, so swapped channels would show as well.
    sweep[2 * i] = static_cast<float>(0.5 * std::sin(phase));
    sweep[2 * i + 1] = static_cast<float>(0.3 * std::cos(phase));
  }
  const auto file = fixtures::EncodeVorbis(sweep, 2, kRate);
  std::string error;
  const AudioClipPtr clip = platform::DecodeVorbis(file, "sweep", error);
  ASSERT_NE(clip, nullptr) << error;
  const std::vector<int16_t> reference = DecodeFromTheStart(file);
  ASSERT_EQ(clip->samples.size(), reference.size());
  size_t differing = 0;
  // Counting the differences lets a failure print one number instead of nearly a million samples.
  for (size_t i = 0; i < reference.size(); ++i) differing += clip->samples[i] != reference[i];
  EXPECT_EQ(differing, 0u);
}

TEST(VorbisClip, LongClipsFromFilesAreStreamedAsTheWholeDecodeGivesThem) {
  // 12 seconds at a low rate, so that the file is quick to make: long enough to be streamed.
  constexpr int kLowRate = 8000;
  const auto file = fixtures::EncodeVorbis(fixtures::Tone(300, 0.4f, 12, 1, kLowRate), 1, kLowRate);
  const auto path = std::filesystem::temp_directory_path() / ("kivro-stream-" + std::to_string(::getpid()) + ".ogg");
  // The temporary stream is closed at the end of this statement, so the whole file is on disk
  // before it is decoded.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  std::string error;
  const AudioClipPtr streamed = platform::DecodeVorbisFile(path, error);
  // The path is gone before openStream is called, so the streamed clip has to read on without
  // opening it again.
  std::filesystem::remove(path);
  const AudioClipPtr whole = platform::DecodeVorbis(file, "whole", error);
  ASSERT_NE(streamed, nullptr) << error;
  ASSERT_NE(whole, nullptr) << error;
  ASSERT_TRUE(streamed->streamed());
  EXPECT_TRUE(streamed->samples.empty());
  EXPECT_EQ(streamed->frames(), whole->frames());
  EXPECT_FLOAT_EQ(streamed->length(), whole->length());
  // Read in uneven pieces, again after a rewind: the same samples as the whole decode.
  const auto stream = streamed->openStream();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first read" : "after a rewind");
    std::vector<int16_t> read;
    // 3001 does not divide the clip's 96000 samples, so the reads end at odd places and the last
    // piece is a short one. The clip is mono, so frames and samples count the same.
    std::vector<int16_t> piece(3001);
    for (size_t n; (n = stream->Read(piece.data(), piece.size())) > 0;)
      read.insert(read.end(), piece.begin(), piece.begin() + static_cast<long>(n));
    EXPECT_EQ(read, whole->samples);
    ASSERT_TRUE(stream->Rewind());
  }
}

TEST(VorbisClip, RefusesWhatIsNotASound) {
  const auto good = fixtures::EncodeVorbis(fixtures::Tone(300, 0.3f, 0.3f, 1, 22050), 1, 22050);
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  std::vector<uint8_t> scrambled = good;
  // Leaves the first 200 bytes as they were and changes every seventh byte after them.
  for (size_t i = 200; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5a;
  const Case cases[] = {
      {"empty", {}},
      {"a picture", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}},
      {"headers cut short", std::vector<uint8_t>(good.begin(), good.begin() + 60)},
      {"a scrambled body", scrambled},
  };
  for (const Case& c : cases) {
    std::string error;
    const AudioClipPtr clip = platform::DecodeVorbis(c.data, "bad", error);
    // A scrambled body may still yield a clip where the damage hit only sound data; it must not crash.
    if (std::string(c.what) != "a scrambled body") {
      EXPECT_EQ(clip, nullptr) << c.what;
      EXPECT_FALSE(error.empty()) << c.what;
    }
  }
  std::string error;
  EXPECT_EQ(platform::DecodeVorbisFile("/nonexistent/clip.ogg", error), nullptr);
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST_F(LoopbackTest, AClipPlaysAtTheSetGain) {
  // A stereo clip passes unchanged but for the output gain: its level is the clip's level times
  // the gain.
  const float clipRms = 0.5f / std::sqrt(2.0f) * OpenAlAudioDevice::kOutputGain;
  for (float gain : {1.0f, 0.5f, 0.25f}) {
    // The arguments after the clip are gain, pitch and whether it starts again at its end. The
    // result names the voice for later calls, and 0 means that none was started.
    const uint32_t v = device->Start(ToneClip(0.5f, 1.0f, 2), gain, 1, false);
    ASSERT_NE(v, 0u);
    const Level l = Measure(Render(0.5f));
    EXPECT_NEAR(l.rmsLeft, clipRms * gain, 0.02 * clipRms * gain) << "gain " << gain;
    EXPECT_NEAR(l.rmsRight, clipRms * gain, 0.02 * clipRms * gain) << "gain " << gain;
    // Without this the voice would still sound under the next, quieter one and raise its level.
    device->Stop(v);
  }
  // A mono clip sounds in the middle at -3 dB a side, and a gain change scales it the same way.
  const uint32_t mono = device->Start(ToneClip(0.5f, 2.0f, 1), 1, 1, false);
  const Level full = Measure(Render(0.4f));
  EXPECT_NEAR(full.rmsLeft, clipRms / std::sqrt(2.0f), 0.02 * clipRms);
  EXPECT_NEAR(full.rmsLeft, full.rmsRight, 1e-3);
  device->Set(mono, 0.5f, 1);
  Render(0.05f);  // the change glides in over a few milliseconds
  const Level half = Measure(Render(0.4f));
  EXPECT_NEAR(half.rmsLeft / full.rmsLeft, 0.5, 0.01);

  // The master gain multiplies the voice's own, still at 0.5 from above: 0.5 * 0.5 gives the 0.25
  // expected below. All the renders since the mono clip began add up to 1.3 seconds, within its 2.
  device->SetMasterGain(0.5f);
  Render(0.05f);
  const Level master = Measure(Render(0.4f));
  EXPECT_NEAR(master.rmsLeft / full.rmsLeft, 0.25, 0.01);
}

TEST_F(LoopbackTest, OverlappingLoudClipsDoNotClip) {
  std::vector<uint32_t> voices;
  for (int i = 0; i < 8; ++i) voices.push_back(device->Start(ToneClip(0.8f, 1.0f, 2, 220), 1, 1, false));
  const Level l = Measure(Render(0.8f));
  EXPECT_LE(l.peak, 1.0f) << "eight clips in phase add up to 6.4 times full scale";
  EXPECT_GT(l.peak, 0.5f) << "pressed down, not silenced";
}

TEST_F(LoopbackTest, VoicesKeepTimeWithTheMixPitchPauseAndEnd) {
  const uint32_t plain = device->Start(ToneClip(0.2f, 1.0f, 1), 1, 1, false);
  // At pitch 2 the position runs twice as fast as the mix: 0.3 seconds rendered put it at 0.6 of
  // the clip.
  const uint32_t fast = device->Start(ToneClip(0.2f, 1.0f, 1), 1, 2, false);
  const uint32_t held = device->Start(ToneClip(0.2f, 1.0f, 1), 1, 1, true);
  device->SetPaused(held, true);
  Render(0.3f);
  EXPECT_NEAR(device->Position(plain), 0.3f, 0.02f);
  EXPECT_NEAR(device->Position(fast), 0.6f, 0.03f);
  EXPECT_FALSE(device->Playing(held));
  device->SetPaused(held, false);
  // 0.75 seconds are now mixed: the fast voice has needed only half a second for its clip, while
  // the plain one has a quarter of a second left. The next 0.3 seconds end that one too.
  Render(0.45f);
  EXPECT_FALSE(device->Playing(fast));
  EXPECT_TRUE(device->Playing(plain));
  Render(0.3f);
  EXPECT_FALSE(device->Playing(plain));
  EXPECT_EQ(device->Position(plain), 0.0f);
  EXPECT_TRUE(device->Playing(held)) << "a looped voice goes round";

  // Stopped voices give their sources back; clips that nobody holds lose their buffers.
  device->Stop(plain);
  device->Stop(fast);
  device->Stop(held);
  EXPECT_EQ(device->voiceCount(), 0u);
  // Stopping frees the voices at once, but the buffers are only expected to be gone after these
  // two seconds of updates.
  for (int i = 0; i < 60; ++i) device->Update(1.0f / 30);
  EXPECT_EQ(device->bufferCount(), 0u);
  EXPECT_EQ(device->Start(nullptr, 1, 1, false), 0u);
}

/// A tone of `frames` frames, mono, read through a stream as a long clip would be.
class ToneStream final : public ClipStream {
 public:
  explicit ToneStream(size_t frames) : frames_(frames) {}
  // Gives at most what is left and returns 0 at the end. at_ carries on between calls, so the sine
  // has no jump where one piece meets the next.
  size_t Read(int16_t* out, size_t frames) override {
    const size_t n = std::min(frames, frames_ - at_);
    for (size_t i = 0; i < n; ++i, ++at_)
      out[i] = static_cast<int16_t>(std::lround(8000 * std::sin(2 * 3.14159265 * 220.0 * double(at_) / kRate)));
    return n;
  }
  bool Rewind() override {
    at_ = 0;
    return true;
  }

 private:
  size_t frames_, at_ = 0;
};

// Leaves samples empty and gives the length in streamedFrames instead. Each call of openStream
// makes a new ToneStream, so every voice reads from a place of its own.
AudioClipPtr StreamedTone(float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "streamed";
  clip->sampleRate = kRate;
  clip->streamedFrames = static_cast<int64_t>(seconds * kRate);
  // Captures the count and not the clip: a shared pointer to the clip, kept inside the clip, would
  // never let it go.
  clip->openStream = [frames = static_cast<size_t>(clip->streamedFrames)] {
    return std::make_unique<ToneStream>(frames);
  };
  return clip;
}

TEST_F(LoopbackTest, AStreamedClipPlaysPastItsQueuedPiecesToItsEndOrRoundAgain) {
  // Three seconds: twice what a voice keeps queued.
  const uint32_t once = device->Start(StreamedTone(3), 1, 1, false);
  const uint32_t looped = device->Start(StreamedTone(1.2f), 1, 1, true);
  ASSERT_NE(once, 0u);
  ASSERT_NE(looped, 0u);
  Render(2.5f);
  EXPECT_TRUE(device->Playing(once));
  EXPECT_NEAR(device->Position(once), 2.5f, 0.02f);
  EXPECT_NEAR(device->Position(looped), 0.1f, 0.02f) << "twice round and a little";
  // The looped voice must be silent first, or the level measured next would not show that the
  // other one still plays.
  device->Stop(looped);
  EXPECT_GT(Measure(Render(0.3f)).rmsLeft, 0.05) << "the clip is heard to the end";
  // Brings the total to 3.2 seconds, past the clip's end at 3.
  Render(0.4f);
  EXPECT_FALSE(device->Playing(once));
  EXPECT_LT(Measure(Render(0.1f)).peak, 1e-4f);
  device->Stop(once);
  EXPECT_EQ(device->voiceCount(), 0u);
}

TEST_F(LoopbackTest, SourcesOnTheDevicePlayThroughTheWorld) {
  // The device now belongs to the audio system and the fixture's pointer is empty, so the rest of
  // the test goes through mix.
  AudioDevice::Install(std::move(device));
  auto& mix = static_cast<OpenAlAudioDevice&>(AudioDevice::Current());
  {
    World world;
    world.AddSystem<AudioSystem>();
    auto& source = world.CreateObject("music").Add<AudioSource>();
    source.clip = ToneClip(0.5f, 1.0f, 2);
    source.volume = 0.5f;
    source.Play();
    source.PlayOneShot(ToneClip(0.5f, 1.0f, 2), 0.5f);  // 0.25 on the same source
    std::vector<float> out(static_cast<size_t>(0.3f * kRate) * 2);
    mix.Render(out);
    // Both sounds start before anything is mixed, so their equal waves add up in phase: 0.5 + 0.25
    // = 0.75 of the clip's level.
    EXPECT_NEAR(Measure(out).rmsLeft, 0.75 * 0.5 / std::sqrt(2.0) * OpenAlAudioDevice::kOutputGain, 0.02);
    world.Frame(1.0 / 30);
    EXPECT_TRUE(source.isPlaying());
    // The time follows what was mixed, not the frame's step: another thirtieth of a second would
    // give 0.333, outside the tolerance.
    EXPECT_NEAR(source.time(), 0.3f, 0.02f);
  }
  // The world has ended with its block, so its source is gone before the device is taken away.
  AudioDevice::Install(nullptr);
}

TEST(SoundCard, WithoutOneTheTerminalHearsNothingAndTheLogSaysSoOnce) {
  if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound card";
  const auto previous = spdlog::default_logger();
  const auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
  // Sends the log to memory, so that the lines can be counted and do not themselves reach standard
  // error.
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
  spdlog::set_level(spdlog::level::debug);  // even with debug lines wanted, the terminal stays quiet
  // What reaches the terminal is what reaches this process's standard error.
  std::fflush(stderr);
  FILE* heard = std::tmpfile();
  ASSERT_NE(heard, nullptr);
  // Keeps a second descriptor for the real standard error to restore it from. Redirecting the
  // descriptor also catches what libraries write to it directly.
  const int terminal = ::dup(STDERR_FILENO);
  ::dup2(::fileno(heard), STDERR_FILENO);
  const auto device = OpenAlAudioDevice::Open();
  // Pushes out buffered text while standard error still leads to the file.
  std::fflush(stderr);
  ::dup2(terminal, STDERR_FILENO);
  ::close(terminal);
  spdlog::set_default_logger(previous);
  // Both descriptors share one file offset, so the writes through standard error have moved it and
  // the position is the length written.
  std::string printed(static_cast<size_t>(std::ftell(heard)), '\0');
  std::rewind(heard);
  printed.resize(std::fread(printed.data(), 1, printed.size(), heard));
  std::fclose(heard);
  // Skips only after standard error and the logger are back in place, so the tests that follow are
  // not affected.
  if (device != nullptr) GTEST_SKIP() << "a sound server answered";
  EXPECT_EQ(printed, "");
  const auto lines = sink->last_formatted();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("playing silently") != std::string::npos; }),
            1);
}

}  // namespace
