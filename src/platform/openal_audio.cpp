#include "platform/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"

namespace platform {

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

constexpr float kMinPitch = 0.05f;
constexpr float kMonoToSides = 0.70710678f;  // -3 dB: both sides together carry the clip's power
constexpr float kMaxPitch = 8.0f;
/// OpenAL Soft gives a process about 256 sources; beyond this a new voice is refused.
constexpr size_t kMaxVoices = 200;

/// Attributes shared by both devices: the limiter on, no head-related filtering.
std::vector<ALCint> Attributes(ALCdevice* device, int loopbackRate) {
  std::vector<ALCint> attrs;
  if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter"))
    attrs.insert(attrs.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE});
  if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
  if (loopbackRate > 0)
    attrs.insert(attrs.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, loopbackRate});
  attrs.push_back(0);
  return attrs;
}

bool MakeContext(ALCdevice* device, int loopbackRate, ALCcontext*& context) {
  const auto attrs = Attributes(device, loopbackRate);
  context = alcCreateContext(device, attrs.data());
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    engine::log::Debug("sound: no OpenAL context (error {:#x})", alcGetError(device));
    return false;
  }
  alListenerf(AL_GAIN, OpenAlAudioDevice::kOutputGain);
  return true;
}

/// Keeps what the sound libraries print while they look for a card off the terminal, unless
/// debug lines are wanted: a machine without sound is normal and a normal run prints nothing.
class QuietStderr {
 public:
  QuietStderr() {
    if (spdlog::should_log(spdlog::level::debug)) return;
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // a value the user set stays
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open() {
  auto handles = std::make_unique<Handles>();
  {
    QuietStderr quiet;
    handles->device = alcOpenDevice(nullptr);
  }
  if (handles->device == nullptr) {
    engine::log::Debug("sound: no sound device, playing silently");
    return nullptr;
  }
  if (!MakeContext(handles->device, 0, handles->context)) return nullptr;
  engine::log::Debug("sound: {}", alcGetString(handles->device, ALC_DEVICE_SPECIFIER));
  return std::make_unique<OpenAlAudioDevice>(Key{}, std::move(handles), nullptr);
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int sampleRate) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (open == nullptr || render == nullptr) return nullptr;
  auto handles = std::make_unique<Handles>();
  handles->device = open(nullptr);
  if (handles->device == nullptr) return nullptr;
  if (!MakeContext(handles->device, sampleRate, handles->context)) return nullptr;
  return std::make_unique<OpenAlAudioDevice>(Key{}, std::move(handles),
                                             reinterpret_cast<void (*)(void*, void*, int)>(render));
}

OpenAlAudioDevice::OpenAlAudioDevice(Key, std::unique_ptr<Handles> handles, void (*render)(void*, void*, int))
    : handles_(std::move(handles)), render_(render) {
  spatializeSwitch_ = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
  alDistanceModel(AL_NONE);
  alListener3f(AL_POSITION, 0, 0, 0);
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
  for (auto& [id, v] : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  if (!idleSources_.empty()) alDeleteSources(static_cast<ALsizei>(idleSources_.size()), idleSources_.data());
  for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.id);
}

uint32_t OpenAlAudioDevice::BufferFor(const engine::AudioClipPtr& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    if (it->second.clip.lock() == clip) return it->second.id;
    // The address was reused by a new clip: the old one is gone, and so are its voices.
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (clip->channels == 2) {
    alBufferData(id, AL_FORMAT_STEREO16, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
  } else {
    // A mono clip goes to both sides at -3 dB each, so that it is as loud as its level says
    // beside stereo clips (the device's own panning takes off more).
    std::vector<int16_t> stereo(clip->samples.size() * 2);
    for (size_t i = 0; i < clip->samples.size(); ++i)
      stereo[2 * i] = stereo[2 * i + 1] = static_cast<int16_t>(std::lround(clip->samples[i] * kMonoToSides));
    alBufferData(id, AL_FORMAT_STEREO16, stereo.data(), static_cast<ALsizei>(stereo.size() * sizeof(int16_t)),
                 clip->sampleRate);
  }
  if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
    engine::log::Debug("sound: clip {} not loaded (error {:#x})", clip->name, error);
    if (id != 0) alDeleteBuffers(1, &id);
    return 0;
  }
  buffers_[clip.get()] = Buffer{clip, id};
  return id;
}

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
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, 0, 0, 0);
  alSourcef(s, AL_ROLLOFF_FACTOR, 0);
  if (spatializeSwitch_) alSourcei(s, AL_SOURCE_SPATIALIZE_SOFT, AL_FALSE);
  return s;
}

uint32_t OpenAlAudioDevice::Start(const engine::AudioClipPtr& clip, float gain, float pitch, bool loop) {
  if (!clip || clip->frames() == 0 || clip->sampleRate <= 0 || (clip->channels != 1 && clip->channels != 2)) return 0;
  if (voices_.size() >= kMaxVoices) {
    engine::log::Debug("sound: too many voices, {} left out", clip->name);
    return 0;
  }
  const ALuint buffer = BufferFor(clip);
  if (buffer == 0) return 0;
  const ALuint source = TakeSource();
  if (source == 0) return 0;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  alSourcef(source, AL_PITCH, std::clamp(pitch, kMinPitch, kMaxPitch));
  alSourcePlay(source);
  const uint32_t id = next_++;
  if (next_ == 0) next_ = 1;
  voices_[id] = Voice{source, clip};
  return id;
}

void OpenAlAudioDevice::Stop(uint32_t voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  const ALuint s = it->second.source;
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, 0);
  alSourcef(s, AL_SEC_OFFSET, 0);
  idleSources_.push_back(s);
  voices_.erase(it);
}

void OpenAlAudioDevice::SetPaused(uint32_t voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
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

bool OpenAlAudioDevice::Playing(uint32_t voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  ALint state = 0;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

float OpenAlAudioDevice::Position(uint32_t voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return 0;
  ALint state = 0;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED || state == AL_INITIAL) return 0;
  ALfloat seconds = 0;
  alGetSourcef(it->second.source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlAudioDevice::SetMasterGain(float gain) { alListenerf(AL_GAIN, std::max(0.0f, gain) * kOutputGain); }

void OpenAlAudioDevice::Update(float) {
  // Buffers of clips that nobody holds any more go, now and then.
  if (++framesSincePrune_ < 60) return;
  framesSincePrune_ = 0;
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void OpenAlAudioDevice::Render(std::span<float> out) {
  if (render_ == nullptr || out.size() < 2) return;
  render_(handles_->device, out.data(), static_cast<int>(out.size() / 2));
}

}  // namespace platform
