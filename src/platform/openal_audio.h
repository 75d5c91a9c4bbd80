// The sound card through OpenAL Soft, and its loopback form that renders the mix into memory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio.h"

namespace platform {

/// Plays voices on OpenAL sources, one buffer a clip, or for a streamed clip a few buffers a voice
/// that its stream refills as they are played (each frame, and before each loopback mix). Every
/// source is flat 2D: a mono clip sounds in the middle at -3 dB a side (as loud as a stereo clip of
/// the same level), a stereo clip as it was recorded. The output limiter is on, so that overlapping
/// loud clips are pressed down instead of clipping. One device at a time in a process.
class OpenAlAudioDevice final : public engine::AudioDevice {
 public:
  /// The gain of the whole mix on its way out (+3 dB): the clips are levelled with room for
  /// their peaks, and the limiter catches what several of them add up to.
  static constexpr float kOutputGain = 1.4f;
  /// The default sound card; nullptr (and a debug line) when there is none.
  static std::unique_ptr<OpenAlAudioDevice> Open();
  /// A device that plays nothing aloud: Render() mixes into memory, float stereo at `sampleRate`.
  /// Without the `limiter` the mix is given as it is, samples beyond full scale included, so that
  /// a measurement sees what the limiter of a sound card would have to press down.
  static std::unique_ptr<OpenAlAudioDevice> OpenLoopback(int sampleRate = 44100, bool limiter = true);

  struct Handles;
  /// Lets only Open and OpenLoopback construct.
  class Key {
    friend class OpenAlAudioDevice;
    Key() = default;
  };
  OpenAlAudioDevice(Key, std::unique_ptr<Handles> handles, void (*render)(void*, void*, int));
  ~OpenAlAudioDevice() override;
  OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
  OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

  uint32_t Start(const engine::AudioClipPtr& clip, float gain, float pitch, bool loop) override;
  void Stop(uint32_t voice) override;
  void SetPaused(uint32_t voice, bool paused) override;
  void Set(uint32_t voice, float gain, float pitch) override;
  bool Playing(uint32_t voice) const override;
  float Position(uint32_t voice) const override;
  void SetMasterGain(float gain) override;
  void Update(float dt) override;

  /// Loopback only: mixes the next `out.size() / 2` frames, interleaved left and right.
  void Render(std::span<float> out);
  bool loopback() const { return render_ != nullptr; }
  /// Sources in use and clip buffers held, for tests.
  size_t voiceCount() const { return voices_.size(); }
  size_t bufferCount() const { return buffers_.size(); }

 private:
  struct Voice {
    uint32_t source = 0;
    engine::AudioClipPtr clip;  // keeps the buffer's clip alive while it sounds
    // A streamed clip's: its reader, its own buffers, frames of buffers already played through,
    // and whether the reader reached the end (of a clip that does not loop).
    std::unique_ptr<engine::ClipStream> stream;
    std::vector<uint32_t> buffers;
    int64_t framesPlayed = 0;
    bool loop = false;
    bool drained = false;
  };
  uint32_t BufferFor(const engine::AudioClipPtr& clip);
  uint32_t TakeSource();
  /// Fills `buffer` with the voice's next piece; false when there was nothing more to read.
  bool FillBuffer(Voice& v, uint32_t buffer);
  /// Refills the played buffers of streamed voices and restarts one that ran dry meanwhile.
  void FeedStreams();
  void ReleaseVoice(Voice& v);

  struct Buffer {
    std::weak_ptr<const engine::AudioClip> clip;
    uint32_t id;
  };
  std::unique_ptr<Handles> handles_;
  void (*render_)(void* device, void* buffer, int frames);
  bool spatializeSwitch_ = false;
  std::map<uint32_t, Voice> voices_;
  std::map<const engine::AudioClip*, Buffer> buffers_;
  std::vector<uint32_t> idleSources_;
  uint32_t next_ = 1;
  int framesSincePrune_ = 0;
};

}  // namespace platform
