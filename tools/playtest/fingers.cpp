#include "fingers.h"

#include <algorithm>

namespace playtest {
namespace {

/// A touch screen reports touches on itself only, and a mouse presses inside the window; only a
/// held mouse goes on reporting past the window's edge.
engine::Vec2 OnScreen(const engine::Input& input, bool inside, engine::Vec2 p) {
  if (!inside) return p;
  return glm::clamp(p, engine::Vec2(0), input.screenSize - engine::Vec2(1));
}

}  // namespace

void Finger::Press(engine::Vec2 screen) {
  if (down_) Release();
  const engine::Vec2 p = OnScreen(input_, true, screen);
  at_ = p;
  down_ = true;
  if (touch_)
    input_.TouchDown(id_, p);
  else
    input_.MouseDown(p);
}

void Finger::Move(engine::Vec2 screen) {
  const engine::Vec2 p = OnScreen(input_, touch_ || !down_, screen);
  at_ = p;
  if (touch_) {
    if (down_) input_.TouchMove(id_, p);
  } else {
    input_.MouseMove(p);
  }
}

void Finger::Release() {
  if (!down_) return;
  down_ = false;
  if (touch_)
    input_.TouchUp(id_, at_);
  else
    input_.MouseUp(at_);
}

void GesturePlayer::Begin(const Gesture& g) {
  g_ = g;
  frame_ = 0;
  active_ = true;
  finger_.Move(g.from);
  finger_.Press(g.from);
  if (g_.dash && g_.glideFrames > 0) {
    // The first stretch of the glide happens before the frame that sees the press.
    g_.pressFrames = 0;
    Glide(1);
    frame_ = 1;
  }
}

void GesturePlayer::Glide(int frame) {
  const int steps = std::max(1, g_.steps);
  for (int k = 1; k <= steps; ++k) {
    const float sub = static_cast<float>(frame - 1) + static_cast<float>(k) / static_cast<float>(steps);
    float t = std::min(1.0f, sub / static_cast<float>(std::max(1, g_.glideFrames)));
    t = t * t * (3 - 2 * t);
    finger_.Move(g_.from + (g_.to - g_.from) * t);
  }
}

bool GesturePlayer::Step() {
  if (!active_) return false;
  ++frame_;
  const int glideStart = g_.pressFrames;
  const int glideEnd = glideStart + g_.glideFrames;
  const int end = glideEnd + g_.holdFrames;
  if (frame_ > glideStart && frame_ <= glideEnd) {
    const float t = static_cast<float>(frame_ - glideStart) / static_cast<float>(std::max(1, g_.glideFrames));
    if (g_.liftEarly && t >= 0.5f) {
      Cancel();
      return false;
    }
    Glide(frame_ - glideStart);
  }
  if (frame_ >= end) {
    finger_.Move(g_.to);
    Cancel();
    return false;
  }
  return true;
}

void GesturePlayer::Cancel() {
  finger_.Release();
  active_ = false;
}

}  // namespace playtest
