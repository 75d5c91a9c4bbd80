// Sound: decoded clips and sources with gain and pitch, mixed by the audio port.
//
// Sources live on objects; the port (the null mixer, or the sound card in platform/) plays their
// voices. Clip files are decoded by the platform, through Resources' clip decoder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/world.h"

namespace engine {

/// Reads a streamed clip's frames in order, a piece at a time.
class ClipStream {
 public:
  virtual ~ClipStream() = default;
  /// Up to `frames` frames from where the last read ended, interleaved, into `out`; fewer only
  /// at the clip's end, where it gives 0.
  virtual size_t Read(int16_t* out, size_t frames) = 0;
  /// Starts again from the first frame; false when the stream cannot.
  virtual bool Rewind() = 0;
};

/// A clip of mono or stereo 16-bit PCM: decoded whole into `samples`, or, for a long one such as
/// music, streamed: `samples` stays empty and each voice reads the clip through a stream of its own.
struct AudioClip {
  std::string name;
  int channels = 1;
  int sampleRate = 44100;
  std::vector<int16_t> samples;                             // interleaved
  int64_t streamedFrames = 0;                               // a streamed clip's length
  std::function<std::unique_ptr<ClipStream>()> openStream;  // empty: not streamed
  bool streamed() const { return static_cast<bool>(openStream); }
  int64_t frames() const {
    if (streamed()) return streamedFrames;
    return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
  }
  /// Seconds.
  float length() const {
    return frames() == 0 || sampleRate <= 0 ? 0.0f : static_cast<float>(frames()) / static_cast<float>(sampleRate);
  }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Plays clips on its object. Volume, pitch and mute reach the device every frame, also for the
/// one-shots that it plays over its clip, so that lowering the volume lowers everything it plays.
class AudioSource : public Behaviour<AudioSource> {
 public:
  AudioSource() = default;
  /// A copy plays nothing yet: it takes the settings, not the voices.
  AudioSource(const AudioSource& other);

  AudioClipPtr clip;
  float volume = 1;  // 0 to 1
  float pitch = 1;   // playback speed; 2 is an octave up and twice as fast
  bool loop = false;
  bool playOnAwake = false;  // plays at each activation, from the first on
  bool mute = false;
  /// Starts `clip` from its beginning (restarts it when it already plays).
  void Play();
  /// Stops the clip and every one-shot.
  void Stop();
  /// Holds the clip and every one-shot where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  /// Plays over whatever the source plays, at volume × scale. A null clip plays nothing.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
  /// The clip (not a one-shot) is sounding: false when stopped, paused or at its end.
  bool isPlaying() const;
  /// Seconds into the clip; 0 when it does not play.
  float time() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;  // passes volume and pitch on

  uint32_t voice = 0;  // device voice of Play

 private:
  float Gain(float scale) const;
  struct Shot {
    uint32_t voice;
    float scale;
  };
  std::vector<Shot> shots_;
  bool paused_ = false;
};

/// The audio port. With no device the null mixer keeps time and stays silent.
/// Voices are numbered from 1; a finished voice stays known (not playing) until it is stopped.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// `gain` 0 to 1, `pitch` a speed factor above 0. Returns 0 when nothing could start.
  virtual uint32_t Start(const AudioClipPtr& clip, float gain, float pitch, bool loop) = 0;
  virtual void Stop(uint32_t voice) = 0;
  virtual void SetPaused(uint32_t voice, bool paused) = 0;
  virtual void Set(uint32_t voice, float gain, float pitch) = 0;
  /// Sounding: false when paused, stopped, finished or unknown.
  virtual bool Playing(uint32_t voice) const = 0;
  /// Seconds into the clip.
  virtual float Position(uint32_t voice) const = 0;
  virtual void SetMasterGain(float gain) = 0;
  /// Called once a frame with the real seconds that passed.
  virtual void Update(float dt) = 0;

  /// The installed device; the null mixer when none was installed.
  static AudioDevice& Current();
  /// Replaces the device (before any source plays: voices do not move across). Null installs
  /// the null mixer.
  static void Install(std::unique_ptr<AudioDevice> device);
};

/// Silent mixer that keeps time: voices advance by pitch × dt and end at their clip's length.
class NullAudioDevice final : public AudioDevice {
 public:
  uint32_t Start(const AudioClipPtr& clip, float gain, float pitch, bool loop) override;
  void Stop(uint32_t voice) override;
  void SetPaused(uint32_t voice, bool paused) override;
  void Set(uint32_t voice, float gain, float pitch) override;
  bool Playing(uint32_t voice) const override;
  float Position(uint32_t voice) const override;
  void SetMasterGain(float gain) override { masterGain = gain; }
  void Update(float dt) override;
  size_t voiceCount() const { return voices_.size(); }
  /// The gain last set for a voice; -1 when unknown.
  float gain(uint32_t voice) const;
  float masterGain = 1;

 private:
  struct Voice {
    AudioClipPtr clip;
    float gain, pitch;
    bool loop, paused = false, done = false;
    double position = 0;  // seconds
  };
  std::map<uint32_t, Voice> voices_;
  uint32_t next_ = 1;
};

/// Steps the audio device once a frame, after destruction, with the frame's real time.
class AudioSystem final : public WorldSystem {
 public:
  void AfterFrame(World& world) override;
};

}  // namespace engine
