/*
 * Plays clips as OpenAL voices, on the machine's sound device or on a loopback device that renders
 * into memory. Start gives each voice a source, which plays either one buffer shared by all voices
 * of the clip or a short queue of buffers refilled from a stream. Update must be called regularly,
 * as it feeds the streams and drops the buffers of clips that are gone; Render feeds them itself.
 * A voice that ends by itself keeps its source and its place in the table until Stop, which
 * returns the source for reuse.
 */
#include "platform/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log.h"

namespace platform {

// Owns device and context, and releases them in the order OpenAL asks: the context stops being
// current, is destroyed, and only then is the device closed. Either may be null, so an opening
// that fails halfway cleans up by itself.
struct OpenAlAudioDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  Handles() = default;
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;
  ~Handles() {
    if (context != nullptr) {
      if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device != nullptr) alcCloseDevice(device);
  }
};

namespace {

// Keeps the pitch above zero, so that a voice asked for pitch 0 still advances and ends.
constexpr float kMinPitch = 0.05f;
constexpr float kMonoToSides = 0.70710678f;  // -3 dB: both sides together carry the clip's power
constexpr float kMaxPitch = 8.0f;
/// OpenAL Soft gives a process about 256 sources; beyond this a new voice is refused.
constexpr size_t kMaxVoices = 200;
/// A streamed voice keeps this many buffers of this many frames queued: about 1.5 seconds at
/// 44.1 kHz, more than the longest stall of a frame.
constexpr size_t kStreamBuffers = 4;
constexpr size_t kStreamBufferFrames = 16384;
// Turns a played buffer's size back into frames: 65536 bytes are 16384 frames, for mono clips too,
// since BufferData widens them.
constexpr size_t kBytesPerFrame = 2 * sizeof(int16_t);  // buffers are always stereo

/// Loads interleaved PCM into `buffer` as stereo: a mono clip goes to both sides at -3 dB each,
/// so that it is as loud as its level says beside stereo clips (the device's own panning takes
/// off more).
void BufferData(ALuint buffer, const int16_t* samples, size_t count, int channels, int sampleRate) {
  // The count is in samples, not frames: 100 stereo frames come in as 200. A mono sample of 10000
  // becomes 7071 on each side.
  if (channels == 2) {
    alBufferData(buffer, AL_FORMAT_STEREO16, samples, static_cast<ALsizei>(count * sizeof(int16_t)), sampleRate);
    return;
  }
  std::vector<int16_t> stereo(count * 2);
  for (size_t i = 0; i < count; ++i)
    stereo[2 * i] = stereo[2 * i + 1] = static_cast<int16_t>(std::lround(samples[i] * kMonoToSides));
  alBufferData(buffer, AL_FORMAT_STEREO16, stereo.data(), static_cast<ALsizei>(stereo.size() * sizeof(int16_t)),
               sampleRate);
}

/// Attributes shared by both devices: the limiter as asked, no head-related filtering.
std::vector<ALCint> Attributes(ALCdevice* device, int loopbackRate, bool limiter) {
  std::vector<ALCint> attrs;
  // Each attribute is passed only when the device knows its extension.
  if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter"))
    attrs.insert(attrs.end(), {ALC_OUTPUT_LIMITER_SOFT, limiter ? ALC_TRUE : ALC_FALSE});
  if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
  // A rate of 0 means a real device, which picks its own format; a loopback device has none until
  // the context names it.
  if (loopbackRate > 0)
    attrs.insert(attrs.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, loopbackRate});
  // The list ends with a zero, by which OpenAL finds its end.
  attrs.push_back(0);
  return attrs;
}

// The context is written straight into the caller's handles, so it is destroyed with them even
// when it was created but could not be made current.
bool MakeContext(ALCdevice* device, int loopbackRate, bool limiter, ALCcontext*& context) {
  const auto attrs = Attributes(device, loopbackRate, limiter);
  context = alcCreateContext(device, attrs.data());
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    engine::log::Debug("sound: no OpenAL context (error {:#x})", alcGetError(device));
    return false;
  }
  // The listener belongs to the current context, so this has to follow alcMakeContextCurrent.
  alListenerf(AL_GAIN, OpenAlAudioDevice::kOutputGain);
  return true;
}

/// Takes what the sound libraries print while they look for a card off the terminal and passes
/// it on as debug lines: a machine without sound is normal, and a normal run prints nothing.
class LibraryChatter {
 public:
  LibraryChatter() {
    // Without debug lines the library need not even say it; a value the user set stays.
    if (!spdlog::should_log(spdlog::level::debug)) setenv("ALSOFT_LOGLEVEL", "0", 0);
    // Text buffered before the switch still belongs on the terminal.
    std::fflush(stderr);
    kept_ = ::memfd_create("sound-library-chatter", MFD_CLOEXEC);
    saved_ = ::dup(STDERR_FILENO);
    // If any step fails, stderr is put back and the library prints as usual.
    if (kept_ < 0 || saved_ < 0 || ::dup2(kept_, STDERR_FILENO) < 0) Restore();
  }
  ~LibraryChatter() {
    // Comes before the logging below, since debug lines written to stderr would otherwise land in
    // the kept file.
    Restore();
    if (kept_ < 0) return;
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    // Reads from offset 0 with pread, because the descriptor's own position stands at the end of
    // what was written. The length is checked before each append, so four full reads of 4096 bytes
    // reach the limit and the rest is dropped.
    for (off_t at = 0; (n = ::pread(kept_, buffer, sizeof buffer, at)) > 0 && text.size() < kMostKept; at += n)
      text.append(buffer, static_cast<size_t>(n));
    ::close(kept_);
    for (size_t start = 0; start < text.size();) {
      // The last line may lack its newline: find then gives npos, min makes that the text's size,
      // and start moves past the end. Empty lines are skipped.
      const size_t end = std::min(text.find('\n', start), text.size());
      if (end > start) engine::log::Debug("sound library: {}", text.substr(start, end - start));
      start = end + 1;
    }
  }
  LibraryChatter(const LibraryChatter&) = delete;
  LibraryChatter& operator=(const LibraryChatter&) = delete;

 private:
  static constexpr size_t kMostKept = 16384;
  void Restore() {
    // A second call does nothing, so the destructor may follow a constructor that already
    // restored.
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  int kept_ = -1;
  int saved_ = -1;
};

}  // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open() {
  auto handles = std::make_unique<Handles>();
  {
    // Lives only across the opening, because the redirect takes the stderr of the whole process,
    // other threads included.
    LibraryChatter chatter;
    handles->device = alcOpenDevice(nullptr);
  }
  if (handles->device == nullptr) {
    engine::log::Debug("sound: no sound device, playing silently");
    return nullptr;
  }
  if (!MakeContext(handles->device, 0, true, handles->context)) return nullptr;
  engine::log::Debug("sound: {}", alcGetString(handles->device, ALC_DEVICE_SPECIFIER));
  return std::make_unique<OpenAlAudioDevice>(Key{}, std::move(handles), nullptr);
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int sampleRate, bool limiter) {
  // Loopback is an extension of OpenAL, so its presence is checked and its functions are looked up
  // at run time; null tells the caller it cannot be had.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (open == nullptr || render == nullptr) return nullptr;
  auto handles = std::make_unique<Handles>();
  handles->device = open(nullptr);
  if (handles->device == nullptr) return nullptr;
  if (!MakeContext(handles->device, sampleRate, limiter, handles->context)) return nullptr;
  return std::make_unique<OpenAlAudioDevice>(Key{}, std::move(handles),
                                             reinterpret_cast<void (*)(void*, void*, int)>(render));
}

// Needs the context to be current already, as MakeContext leaves it, because the calls here act on
// that context. Distance plays no part in loudness: a voice's level comes from its gain alone.
OpenAlAudioDevice::OpenAlAudioDevice(Key, std::unique_ptr<Handles> handles, void (*render)(void*, void*, int))
    : handles_(std::move(handles)), render_(render) {
  spatializeSwitch_ = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
  alDistanceModel(AL_NONE);
  alListener3f(AL_POSITION, 0, 0, 0);
}

// Runs while handles_ still keeps the context alive. Sources go before buffers, since OpenAL
// refuses to delete a buffer that a source still holds. A voice's own buffers are those of its
// stream; the shared ones are in buffers_.
OpenAlAudioDevice::~OpenAlAudioDevice() {
  for (auto& [id, v] : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
    if (!v.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(v.buffers.size()), v.buffers.data());
  }
  if (!idleSources_.empty()) alDeleteSources(static_cast<ALsizei>(idleSources_.size()), idleSources_.data());
  for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.id);
}

// Returns the clip's shared buffer, loading it on first use, or 0 on failure. Buffers are keyed by
// the clip's address and hold it only weakly, so the cache does not keep clips alive.
uint32_t OpenAlAudioDevice::BufferFor(const engine::AudioClipPtr& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    if (it->second.clip.lock() == clip) return it->second.id;
    // The address was reused by a new clip: the old one is gone, and so are its voices.
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  // Clears any older error, so that the check below speaks of this upload alone.
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  BufferData(id, clip->samples.data(), clip->samples.size(), clip->channels, clip->sampleRate);
  if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
    engine::log::Debug("sound: clip {} not loaded (error {:#x})", clip->name, error);
    if (id != 0) alDeleteBuffers(1, &id);
    return 0;
  }
  buffers_[clip.get()] = Buffer{clip, id};
  return id;
}

// Gives a source, a used one first, or 0 when the device has no more. The settings below are made
// once and last through reuse; whatever differs between voices is set in Start.
uint32_t OpenAlAudioDevice::TakeSource() {
  if (!idleSources_.empty()) {
    const ALuint s = idleSources_.back();
    idleSources_.pop_back();
    return s;
  }
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  // The source sits on the listener with no rolloff, so the two sides reach the output as stored.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, 0, 0, 0);
  alSourcef(s, AL_ROLLOFF_FACTOR, 0);
  if (spatializeSwitch_) alSourcei(s, AL_SOURCE_SPATIALIZE_SOFT, AL_FALSE);
  return s;
}

// Returns the new voice's id, or 0 when nothing plays. An early return leaves no voice behind; a
// buffer already loaded stays cached for the next try.
uint32_t OpenAlAudioDevice::Start(const engine::AudioClipPtr& clip, float gain, float pitch, bool loop) {
  if (!clip || clip->frames() == 0 || clip->sampleRate <= 0 || (clip->channels != 1 && clip->channels != 2)) return 0;
  // Voices that have ended but were not stopped count here too.
  if (voices_.size() >= kMaxVoices) {
    engine::log::Debug("sound: too many voices, {} left out", clip->name);
    return 0;
  }
  Voice v;
  v.clip = clip;
  v.loop = loop;
  ALuint buffer = 0;
  if (clip->streamed())
    v.stream = clip->openStream();
  else
    buffer = BufferFor(clip);
  if (!v.stream && buffer == 0) return 0;
  v.source = TakeSource();
  if (v.source == 0) return 0;
  if (v.stream) {
    // The stream's first pieces are queued; FeedStreams queues the rest as these are played.
    alGetError();
    v.buffers.resize(kStreamBuffers);
    alGenBuffers(static_cast<ALsizei>(v.buffers.size()), v.buffers.data());
    // A failed alGenBuffers makes no buffers, so the names are dropped lest they be queued or
    // deleted later.
    if (alGetError() != AL_NO_ERROR) v.buffers.clear();
    size_t queued = 0;
    for (const ALuint b : v.buffers) {
      // A short clip may fill only the first buffer or two; the others stay unused but are deleted
      // with the voice.
      if (!FillBuffer(v, b)) break;
      alSourceQueueBuffers(v.source, 1, &b);
      ++queued;
    }
    if (queued == 0) {
      engine::log::Debug("sound: clip {} gave nothing to play", clip->name);
      ReleaseVoice(v);
      return 0;
    }
    // Looping is done by rewinding in FillBuffer. A looping source would repeat its queue and
    // never report a buffer as processed. It is set outright because a reused source may still
    // loop.
    alSourcei(v.source, AL_LOOPING, AL_FALSE);
  } else {
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  alSourcef(v.source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  alSourcef(v.source, AL_PITCH, std::clamp(pitch, kMinPitch, kMaxPitch));
  alSourcePlay(v.source);
  const uint32_t id = next_++;
  // Skips 0 when the counter wraps, since 0 means no voice.
  if (next_ == 0) next_ = 1;
  voices_[id] = std::move(v);
  return id;
}

// Reads until the buffer is full or the stream has ended, and returns false when there was nothing
// at all. A looping clip of 10000 frames gives 10000, then 0, is rewound and gives 6384 more, so
// the loop has no gap. The buffer must not be queued at the time.
bool OpenAlAudioDevice::FillBuffer(Voice& v, uint32_t buffer) {
  const auto channels = static_cast<size_t>(v.clip->channels);
  std::vector<int16_t> pcm(kStreamBufferFrames * channels);
  size_t got = 0;
  bool rewound = false;
  while (got < kStreamBufferFrames && !v.drained) {
    const size_t n = v.stream->Read(pcm.data() + got * channels, kStreamBufferFrames - got);
    got += n;
    if (n > 0) {
      rewound = false;
    } else if (v.loop && !rewound && v.stream->Rewind()) {
      rewound = true;  // a stream that gives nothing even from its start ends
    } else {
      v.drained = true;
    }
  }
  if (got == 0) return false;
  BufferData(buffer, pcm.data(), got * channels, v.clip->channels, v.clip->sampleRate);
  return true;
}

// Takes each played buffer off its source, counts its frames, refills it and queues it again at
// the end. Once a stream is drained its buffers stay off the queue, so the source runs out and
// stops.
void OpenAlAudioDevice::FeedStreams() {
  for (auto& [id, v] : voices_) {
    if (!v.stream) continue;
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
      ALuint b = 0;
      alSourceUnqueueBuffers(v.source, 1, &b);
      ALint bytes = 0;
      alGetBufferi(b, AL_SIZE, &bytes);
      // Counted by the buffer's real size, as the last piece of a stream may be short, and before
      // the refill replaces that size.
      v.framesPlayed += bytes / static_cast<ALint>(kBytesPerFrame);
      if (FillBuffer(v, b)) alSourceQueueBuffers(v.source, 1, &b);
    }
    ALint state = 0, queued = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    // Ran dry while a frame took long: it goes on where it stopped.
    if (state == AL_STOPPED && queued > 0) alSourcePlay(v.source);
  }
}

// Returns the source to the idle list and frees the stream with its buffers. The caller removes
// the voice from the table, if it is there.
void OpenAlAudioDevice::ReleaseVoice(Voice& v) {
  const ALuint s = v.source;
  alSourceStop(s);
  // Detaches the shared buffer or the whole queue; until then OpenAL would not delete the buffers.
  // It works only on a source that is not playing, hence the stop before it.
  alSourcei(s, AL_BUFFER, 0);
  alSourcef(s, AL_SEC_OFFSET, 0);
  idleSources_.push_back(s);
  if (!v.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(v.buffers.size()), v.buffers.data());
  v.buffers.clear();
  v.stream.reset();
}

void OpenAlAudioDevice::Stop(uint32_t voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  ReleaseVoice(it->second);
  voices_.erase(it);
}

void OpenAlAudioDevice::SetPaused(uint32_t voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // The state is checked because alSourcePlay on a playing or stopped source would start it from
  // the beginning.
  ALint state = 0;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  if (paused && state == AL_PLAYING) alSourcePause(it->second.source);
  if (!paused && state == AL_PAUSED) alSourcePlay(it->second.source);
}

void OpenAlAudioDevice::Set(uint32_t voice, float gain, float pitch) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  alSourcef(it->second.source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  alSourcef(it->second.source, AL_PITCH, std::clamp(pitch, kMinPitch, kMaxPitch));
}

// False for a paused voice and for an unknown id.
bool OpenAlAudioDevice::Playing(uint32_t voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  ALint state = 0;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  // A stream that ran dry before its end plays on at the next refill.
  return state == AL_PLAYING || (state == AL_STOPPED && it->second.stream && !it->second.drained);
}

// Seconds into the clip, at the clip's own rate whatever the pitch; 0 for an unknown or ended
// voice.
float OpenAlAudioDevice::Position(uint32_t voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return 0;
  ALint state = 0;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  const Voice& v = it->second;
  if (state == AL_INITIAL || (state == AL_STOPPED && (!v.stream || v.drained))) return 0;
  if (!v.stream) {
    ALfloat seconds = 0;
    alGetSourcef(v.source, AL_SEC_OFFSET, &seconds);
    return seconds;
  }
  ALint offset = 0;
  alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
  // The offset counts from the first buffer still queued, so frames of buffers already taken off
  // are added. For a looping clip of 100000 frames, 98304 played and an offset of 5000 make
  // 103304, which wraps to 3304, or 0.075 seconds at 44.1 kHz.
  int64_t frame = v.framesPlayed + offset;
  if (v.loop && v.clip->frames() > 0) frame %= v.clip->frames();
  return static_cast<float>(frame) / static_cast<float>(v.clip->sampleRate);
}

void OpenAlAudioDevice::SetMasterGain(float gain) { alListenerf(AL_GAIN, std::max(0.0f, gain) * kOutputGain); }

void OpenAlAudioDevice::Update(float) {
  FeedStreams();
  // Buffers of clips that nobody holds any more go, now and then.
  if (++framesSincePrune_ < 60) return;
  framesSincePrune_ = 0;
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    // A voice holds its clip, so a buffer in use never counts as expired.
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void OpenAlAudioDevice::Render(std::span<float> out) {
  // Only a loopback device has a render function; with a real one the output is left untouched.
  if (render_ == nullptr || out.size() < 2) return;
  // In pieces no longer than a stream's buffer, refilled before each, so that no stream runs dry.
  for (size_t at = 0; at + 1 < out.size();) {
    FeedStreams();
    // Two floats make one frame: 40000 floats are rendered as 16384 and then 3616 frames. An odd
    // last float is not written.
    const size_t frames = std::min(kStreamBufferFrames, (out.size() - at) / 2);
    render_(handles_->device, out.data() + at, static_cast<int>(frames));
    at += frames * 2;
  }
}

}  // namespace platform
