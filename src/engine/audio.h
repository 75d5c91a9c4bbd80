// Sound: decoded clips and sources with gain and pitch, mixed by the audio port.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {

/// Decoded PCM, mono or stereo 16-bit.
struct AudioClip {
  std::string name;
  int channels = 1;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // interleaved
  float length() const { return samples.empty() ? 0.0f : static_cast<float>(samples.size()) / channels / sampleRate; }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioSource : public Behaviour<AudioSource> {
 public:
  AudioClipPtr clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  /// Plays over whatever the source plays, at volume × scale.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
  bool isPlaying() const;
  float time() const;  // seconds into the clip

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;  // passes volume and pitch on

  uint32_t voice = 0;  // device voice of Play
};

/// The audio port. With no device the null mixer keeps time and stays silent.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual uint32_t Start(const AudioClipPtr& clip, float gain, float pitch, bool loop) = 0;  // 0: failed
  virtual void Stop(uint32_t voice) = 0;
  virtual void SetPaused(uint32_t voice, bool paused) = 0;
  virtual void Set(uint32_t voice, float gain, float pitch) = 0;
  virtual bool Playing(uint32_t voice) const = 0;
  virtual float Position(uint32_t voice) const = 0;
  virtual void SetMasterGain(float gain) = 0;
  /// Called once a frame.
  virtual void Update(float dt) = 0;

  static AudioDevice& Current();
  static void Install(std::unique_ptr<AudioDevice> device);
};

}  // namespace engine
