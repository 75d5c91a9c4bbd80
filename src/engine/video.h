// Video playback onto a sprite renderer (Ogg Theora), with its sound on the audio device.
//
// Decoding is a port: the platform installs an opener that reads a file into a VideoStream.
// A missing or damaged video logs one error and reports its end at once, so that a scene that
// waits for the end never hangs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/render.h"

namespace engine {

/// One opened video: its frames in order and its sound track, decoded whole.
class VideoStream {
 public:
  virtual ~VideoStream() = default;
  /// The picture in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual double framesPerSecond() const = 0;
  /// Frames in the stream.
  virtual int64_t frameCount() const = 0;
  /// Decodes the next frame into `rgba` (straight RGBA8, width × height, bottom row first, as
  /// textures take it). False at the end, or when the stream is damaged from here on.
  virtual bool Next(std::vector<uint8_t>& rgba) = 0;
  /// The last Next() failed on damage rather than at the end.
  virtual bool damaged() const = 0;
  /// Back before the first frame.
  virtual void Rewind() = 0;
  /// The sound track, or nullptr when the video has none.
  virtual AudioClipPtr sound() const = 0;
};

/// Opens a video file; nullptr with the reason in `error` when it is missing or not a video.
using VideoOpener = std::function<std::unique_ptr<VideoStream>(const std::filesystem::path&, std::string& error)>;

/// Plays `path` (a content path without extension; the file is `<path>.ogv`) or `file` (a
/// file path, when set) into `target`, or into a sprite renderer on its own object. The clock is
/// real time, held to the sound track when there is one.
class VideoPlayer : public Behaviour<VideoPlayer> {
 public:
  VideoPlayer() = default;
  /// A copy shares nothing that plays: it prepares afresh.
  VideoPlayer(const VideoPlayer& other);

  std::string path;  // content path without extension
  std::filesystem::path file;
  Ref<SpriteRenderer> target;
  bool playOnAwake = false;
  bool isLooping = false;
  float volume = 1;
  /// Called on the frame after preparation succeeded.
  std::function<void()> prepareCompleted;
  std::function<void()> loopPointReached;  // at the end; at once for a missing or damaged video
  /// Opens the video and shows its first frame once playing. Does nothing when already prepared.
  void Prepare();
  bool isPrepared() const;
  /// Prepares when needed, then plays from where it stands.
  void Play();
  /// Stops and goes back to the first frame.
  void Stop();
  bool isPlaying() const;
  int64_t frame() const;  // frames shown so far; stalls when decoding stalls
  int64_t frameCount() const;
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  struct State;
  std::shared_ptr<State> state;

  /// At most this many frames are decoded in one engine frame; a slower decoder lets the video lag.
  static constexpr int kMaxFramesPerStep = 3;
  static void SetOpener(VideoOpener opener);

 private:
  void Fail(const std::string& why);
  void StopSound();
};

}  // namespace engine
