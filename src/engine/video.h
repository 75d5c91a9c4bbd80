// Video playback onto a sprite renderer (Ogg Theora), with its sound on an audio source.
#pragma once

#include <functional>
#include <string>

#include "engine/render.h"

namespace engine {

class VideoPlayer : public Behaviour<VideoPlayer> {
 public:
  std::string path;  // content path without extension
  Ref<SpriteRenderer> target;
  bool playOnAwake = false;
  bool isLooping = false;
  std::function<void()> loopPointReached;  // at the end
  void Prepare();
  bool isPrepared() const;
  void Play();
  void Stop();
  bool isPlaying() const;
  int64_t frame() const;  // frames shown so far; stalls when decoding stalls
  int64_t frameCount() const;
  void Update() override;
  void OnDestroy() override;
  struct State;
  std::shared_ptr<State> state;
};

}  // namespace engine
