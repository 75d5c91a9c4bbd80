/*
 * Keeps one process-wide audio device and drives it from the sources. A source starts voices on
 * the device and remembers only their numbers, then each Update passes on fresh gain and pitch and
 * releases voices that have ended. The silent device does no mixing: it advances a clock per
 * voice, stepped by AudioSystem after the frame, so playback ends on time even without sound
 * hardware.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {
namespace {

// Built on first use, so it exists whatever the order in which other static objects are
// initialised.
std::unique_ptr<AudioDevice>& InstalledDevice() {
  static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
  return device;
}

}  // namespace

// ---- device registry ----

AudioDevice& AudioDevice::Current() { return *InstalledDevice(); }

void AudioDevice::Install(std::unique_ptr<AudioDevice> device) {
  // Null is swapped for the silent mixer because Current() dereferences the pointer without a
  // check.
  InstalledDevice() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

// ---- null mixer ----

uint32_t NullAudioDevice::Start(const AudioClipPtr& clip, float gain, float pitch, bool loop) {
  if (!clip || clip->frames() == 0) return 0;
  // Numbers start at 1, which leaves 0 free to mean "no voice" in the sources.
  const uint32_t id = next_++;
  voices_[id] = Voice{.clip = clip, .gain = gain, .pitch = pitch, .loop = loop};
  return id;
}

void NullAudioDevice::Stop(uint32_t voice) { voices_.erase(voice); }

void NullAudioDevice::SetPaused(uint32_t voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioDevice::Set(uint32_t voice, float gain, float pitch) {
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.gain = gain;
    it->second.pitch = pitch;
  }
}

bool NullAudioDevice::Playing(uint32_t voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && !it->second.paused && !it->second.done;
}

float NullAudioDevice::Position(uint32_t voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() || it->second.done ? 0.0f : static_cast<float>(it->second.position);
}

float NullAudioDevice::gain(uint32_t voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? -1.0f : it->second.gain;
}

void NullAudioDevice::Update(float dt) {
  for (auto& entry : voices_) {
    Voice& v = entry.second;
    if (!v.paused && !v.done) {
      const double length = v.clip->length();
      // A negative pitch counts as 0: the voice stands still instead of running backwards.
      v.position += static_cast<double>(dt) * std::max(0.0f, v.pitch);
      if (v.position >= length) {
        if (v.loop) {
          // Keeps the overshoot so a loop doesn't drift: in a 2 s clip, 1.9 s plus a 0.3 s step
          // gives 2.2 s, which wraps to 0.2 s.
          v.position = std::fmod(v.position, length);
        } else {
          v.done = true;
        }
      }
    }
  }
}

// Unscaled time keeps sound at its own speed when the game's time is slowed or stopped.
void AudioSystem::AfterFrame(World& world) { AudioDevice::Current().Update(world.time.unscaledDeltaTime); }

// ---- source ----

AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute) {}

// The product is clamped, not each factor: volume 0.5 with scale 3 gives 1.
float AudioSource::Gain(float scale) const { return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f); }

void AudioSource::Play() {
  AudioDevice& device = AudioDevice::Current();
  if (voice != 0) device.Stop(voice);
  voice = 0;
  paused_ = false;
  if (!clip) return;
  voice = device.Start(clip, Gain(1), pitch, loop);
}

void AudioSource::Stop() {
  AudioDevice& device = AudioDevice::Current();
  if (voice != 0) device.Stop(voice);
  voice = 0;
  for (const Shot& s : shots_) device.Stop(s.voice);
  shots_.clear();
  // With every voice number forgotten, a second Stop does nothing more, so OnDisable and OnDestroy
  // may both call it.
  paused_ = false;
}

void AudioSource::Pause() {
  AudioDevice& device = AudioDevice::Current();
  paused_ = true;
  if (voice != 0) device.SetPaused(voice, true);
  for (const Shot& s : shots_) device.SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  AudioDevice& device = AudioDevice::Current();
  paused_ = false;
  if (voice != 0) device.SetPaused(voice, false);
  for (const Shot& s : shots_) device.SetPaused(s.voice, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
  if (!shot) return;
  const uint32_t id = AudioDevice::Current().Start(shot, Gain(volumeScale), pitch, false);
  // The scale is kept, not the resulting gain, so that Update can work the gain out again when
  // volume or mute changes.
  if (id != 0) shots_.push_back({id, volumeScale});
}

bool AudioSource::isPlaying() const { return voice != 0 && AudioDevice::Current().Playing(voice); }

float AudioSource::time() const { return voice != 0 ? AudioDevice::Current().Position(voice) : 0.0f; }

void AudioSource::Awake() {}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Update() {
  AudioDevice& device = AudioDevice::Current();
  // Playing is false for a held voice too; without the paused_ test a paused clip would be
  // released here and UnPause would have nothing to resume.
  if (voice != 0 && !paused_ && !device.Playing(voice)) {
    device.Stop(voice);  // at its end: the device may reuse what the voice held
    voice = 0;
  }
  if (voice != 0) device.Set(voice, Gain(1), pitch);
  // A paused one-shot is not playing, yet it is not over either.
  std::erase_if(shots_, [&](const Shot& s) {
    if (!paused_ && !device.Playing(s.voice)) {
      device.Stop(s.voice);
      return true;
    }
    device.Set(s.voice, Gain(s.scale), pitch);
    return false;
  });
}

}  // namespace engine
