// kivro-mix: plays scenes with the careful player into an audio device that mixes into memory
// and reports the loudness of what a child hears: the whole mix, its highest sample, how long the
// output limiter would have to press it down, and the music and the voice alone (each heard in a
// replay of the same run with everything else muted). The music is measured while the voice
// speaks, so that the voice can be read against what plays under it.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "loudness.h"  // the baker's, which levels the clips
#include "platform/openal_audio.h"
#include "players.h"
#include "scenes/all_scenes.h"
#include "shell/audio_spell.h"
#include "shell/scene_manager.h"

namespace {

constexpr int kRate = 48000;
constexpr double kFrame = 1.0 / 30.0;
constexpr double kGiveUpSeconds = 600;
constexpr double kTargetLufs = -18;
constexpr double kLufsTolerance = 3;
/// The output limiter presses down what would pass full scale. The whole mix is heard without it,
/// so that every sample beyond full scale counts, in frames of kLimiterFrame seconds; a mix that
/// peaks above kHeadroomDb has too little room for one more sound.
constexpr double kLimiterFrame = 0.01;
constexpr double kHeadroomDb = -1;
/// How far the voice stands above the music under it: enough for a child to follow the words.
constexpr double kVoiceOverMusicLu = 15;
/// The frames in which the voice is heard, in seconds.
constexpr double kSpeakingFrame = 0.1;

enum class Part { All, Music, Voice };

/// The names of the clips in one content folder.
std::set<std::string> ClipsIn(const char* folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root() / folder, ec))
    names.insert(entry.path().stem().string());
  return names;
}

/// What a clip is, by the folder its name comes from: music, effects, or else a spoken word.
Part KindOf(const engine::AudioClip& clip) {
  static const std::set<std::string> music = ClipsIn("music"), effects = ClipsIn("effects");
  if (music.contains(clip.name)) return Part::Music;
  if (effects.contains(clip.name)) return Part::All;
  return Part::Voice;
}

/// A clip that was started, from when (seconds into the run) and until when it sounds at most.
struct Started {
  std::string name;
  double from = 0, to = 0;
};

/// Passes every voice on to the memory mixer; with a part chosen, the rest sound at gain 0.
/// Keeps which clips were started when, so that a peak can be put down to what sounded.
class Tap final : public engine::AudioDevice {
 public:
  Tap(std::unique_ptr<platform::OpenAlAudioDevice> device, Part heard) : device_(std::move(device)), heard_(heard) {}
  uint32_t Start(const engine::AudioClipPtr& clip, float gain, float pitch, bool loop) override {
    const bool mute = heard_ != Part::All && (!clip || KindOf(*clip) != heard_);
    const uint32_t voice = device_->Start(clip, mute ? 0 : gain, pitch, loop);
    if (mute && voice != 0) muted_.insert(voice);
    if (clip && voice != 0) {
      const double now = static_cast<double>(rendered_) / kRate;
      started_.push_back({clip->name, now, loop ? kGiveUpSeconds : now + clip->length() / std::max(pitch, 0.05f)});
    }
    return voice;
  }
  void Stop(uint32_t voice) override {
    muted_.erase(voice);
    device_->Stop(voice);
  }
  void SetPaused(uint32_t voice, bool paused) override { device_->SetPaused(voice, paused); }
  void Set(uint32_t voice, float gain, float pitch) override {
    device_->Set(voice, muted_.contains(voice) ? 0 : gain, pitch);
  }
  bool Playing(uint32_t voice) const override { return device_->Playing(voice); }
  float Position(uint32_t voice) const override { return device_->Position(voice); }
  void SetMasterGain(float gain) override { device_->SetMasterGain(gain); }
  void Update(float dt) override { device_->Update(dt); }
  void Render(std::span<float> out) {
    device_->Render(out);
    rendered_ += out.size() / 2;
  }
  const std::vector<Started>& started() const { return started_; }

 private:
  std::unique_ptr<platform::OpenAlAudioDevice> device_;
  Part heard_;
  std::set<uint32_t> muted_;
  size_t rendered_ = 0;  // frames
  std::vector<Started> started_;
};

struct Heard {
  bake::Audio audio{kRate, 2, {}};
  bool finished = false;
  std::vector<Started> started;
};

/// A settings folder of its own in which pronunciation is on, as parents who want names spoken set it.
std::filesystem::path SpeakingSettings() {
  const auto dir = std::filesystem::temp_directory_path() / ("kivro-mix-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::Prefs::Open(dir / "settings.json");
  engine::Prefs::DeleteAll();
  engine::Prefs::SetInt(kivro::kPronunciationKey, 1);
  engine::Prefs::Save();
  return dir;
}

/// Plays the scene once with the careful player, hearing `part`; the whole mix without the limiter.
Heard Play(int scene, uint64_t seed, Part part, const std::filesystem::path& settings) {
  Heard heard;
  auto device = platform::OpenAlAudioDevice::OpenLoopback(kRate, part != Part::All);
  if (!device) return heard;
  app::Options options;
  options.scene = scene;
  options.seed = seed;
  options.headless = true;
  options.drawing = false;
  options.silent = true;
  options.dataDir = settings;
  engine::log::ResetErrorCount();
  {
    app::Runtime runtime(options);
    auto tap = std::make_unique<Tap>(std::move(device), part);
    Tap* ear = tap.get();
    engine::AudioDevice::Install(std::move(tap));
    engine::World& world = runtime.world();
    runtime.Start();
    playtest::Player player(world, false, seed, false);
    const int gameIndex = kivro::SceneManagerExtra::MapScene(scene);
    std::vector<float> buffer(2 * static_cast<size_t>(kRate * kFrame));
    while (world.time.time < kGiveUpSeconds) {
      player.Step();
      if (!runtime.Frame(kFrame)) break;
      ear->Render(buffer);
      heard.audio.samples.insert(heard.audio.samples.end(), buffer.begin(), buffer.end());
      const int active = world.activeScene().buildIndex();
      if (active != gameIndex && active >= 0) {
        heard.finished = true;
        break;
      }
    }
    heard.started = ear->started();
  }
  engine::AudioDevice::Install(nullptr);
  return heard;
}

/// Where the limiter would act: the frames with a sample beyond full scale, and the time of the
/// highest sample in seconds.
struct Limiting {
  int frames = 0;
  double peakSeconds = 0;
};

Limiting LimiterOn(const bake::Audio& audio) {
  Limiting limiting;
  const auto frame = static_cast<size_t>(kLimiterFrame * audio.rate) * audio.channels;
  float highest = 0;
  for (size_t start = 0; start < audio.samples.size(); start += frame) {
    bool over = false;
    for (size_t i = start; i < std::min(audio.samples.size(), start + frame); ++i) {
      const float a = std::fabs(audio.samples[i]);
      over |= a > 1.0f;
      if (a > highest) {
        highest = a;
        const size_t sampleFrame = i / static_cast<size_t>(audio.channels);
        limiting.peakSeconds = static_cast<double>(sampleFrame) / audio.rate;
      }
    }
    limiting.frames += over ? 1 : 0;
  }
  return limiting;
}

/// The clips that were sounding at `seconds`, in the order they started, as a JSON list.
std::string SoundingAt(const std::vector<Started>& started, double seconds) {
  std::string out;
  for (const auto& s : started)
    if (s.from <= seconds && seconds < s.to) out += (out.empty() ? "\"" : ",\"") + s.name + "\"";
  return "[" + out + "]";
}

std::string Number(double v, int decimals = 1) {
  if (!std::isfinite(v)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Plays scenes into memory and reports the loudness of their mix, music and voice."};
  std::string which = "all";
  uint64_t seed = 1;
  cli.add_option("--scene", which, "Scene number, or all");
  cli.add_option("--seed", seed, "Seed of the careful player");
  CLI11_PARSE(cli, argc, argv);

  engine::log::Init(false);
  std::vector<int> numbers;
  if (which == "all") {
    // Every scene but the title and the contact form, which have nothing to play to.
    for (const auto& e : scenes::AllScenes())
      if (e.id != scenes::SceneId::Title && e.id != scenes::SceneId::ContactForm)
        numbers.push_back(scenes::Number(e.id));
  } else {
    numbers.push_back(std::stoi(which));
  }
  if (!platform::OpenAlAudioDevice::OpenLoopback(kRate)) {
    std::fprintf(stderr, "kivro-mix: no memory mixer (the sound library lacks loopback)\n");
    return 1;
  }
  const std::filesystem::path settings = SpeakingSettings();
  int misses = 0;
  for (const int n : numbers) {
    const Heard all = Play(n, seed, Part::All, settings);
    const Heard music = Play(n, seed, Part::Music, settings);
    const Heard voice = Play(n, seed, Part::Voice, settings);
    const double lufs = bake::IntegratedLoudness(all.audio), peak = 20 * std::log10(bake::Peak(all.audio));
    const Limiting limiting = LimiterOn(all.audio);
    // The replays are the same run, frame for frame: the music counts in the short frames in
    // which the voice sounds, not in the pauses around a word that a longer block would take in.
    const double v = bake::IntegratedLoudness(voice.audio);
    const auto voiceFrames = bake::BlockPowers(voice.audio, kSpeakingFrame, kSpeakingFrame);
    const auto speaking = bake::AudibleBlocks(voiceFrames);
    const double m = bake::LoudnessOf(bake::BlockPowers(music.audio, kSpeakingFrame, kSpeakingFrame), speaking);
    std::string missed;
    if (!std::isfinite(lufs) || std::abs(lufs - kTargetLufs) > kLufsTolerance) missed += " loudness";
    if (limiting.frames > 0) missed += " limiter";
    if (limiting.frames == 0 && peak > kHeadroomDb) missed += " headroom";
    if (std::isfinite(v) && std::isfinite(m) && v - m < kVoiceOverMusicLu) missed += " voice";
    if (!missed.empty()) ++misses;
    std::printf(
        "{\"scene\":%d,\"seconds\":%s,\"lufs\":%s,\"peak_dbfs\":%s,\"peak_at\":%s,\"peak_with\":%s,\"limiter_ms\":%d,"
        "\"music_lufs\":%s,\"voice_lufs\":%s,\"voice_over_music_lu\":%s,\"finished\":%s,\"missed\":\"%s\"}\n",
        n, Number(all.audio.Seconds()).c_str(), Number(lufs).c_str(), Number(peak, 2).c_str(),
        Number(limiting.peakSeconds).c_str(), SoundingAt(all.started, limiting.peakSeconds).c_str(),
        static_cast<int>(std::lround(limiting.frames * kLimiterFrame * 1000)), Number(m).c_str(), Number(v).c_str(),
        Number(v - m).c_str(), all.finished ? "true" : "false", missed.empty() ? "" : missed.substr(1).c_str());
    std::fflush(stdout);
  }
  std::printf(
      "kivro-mix: %zu scenes, %d outside the targets (%.0f LUFS +- %.0f, nothing for the limiter, peak under %.0f "
      "dBFS, voice %.0f LU over the music while it speaks)\n",
      numbers.size(), misses, kTargetLufs, kLufsTolerance, kHeadroomDb, kVoiceOverMusicLu);
  std::error_code ignored;
  std::filesystem::remove_all(settings, ignored);
  return 0;
}
