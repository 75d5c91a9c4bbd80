// Tweens: property animations on transforms and colours.
//
// A tween eases out by default, outlives the routine that began it and ends with its target.
// A new tween of the same kind on the same target replaces the running one (the later one wins).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"

namespace engine {

enum class Ease : uint8_t { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, OutBack, OutElastic, OutBounce };
float Evaluate(Ease ease, float t);

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

/// A running tween; keep the pointer to kill or chain it.
class Tween {
 public:
  virtual ~Tween() = default;
  Tween& SetEase(Ease e) {
    ease = e;
    return *this;
  }
  Tween& SetDelay(float seconds) {
    delay = seconds;
    return *this;
  }
  Tween& SetLoops(int count) {  // -1: for ever
    loops = count;
    return *this;
  }
  Tween& OnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    return *this;
  }
  Tween& SetUnscaled(bool u = true) {
    unscaled = u;
    return *this;
  }
  /// Stops it; with `complete` it jumps to its end first and calls its completion.
  void Kill(bool complete = false);
  bool active() const { return !killed_ && !done_; }

  Ease ease = Ease::OutQuad;
  float duration = 0.5f;
  float delay = 0;
  int loops = 1;
  bool unscaled = false;
  std::function<void()> onComplete;

  // For the tween system.
  virtual bool TargetAlive() const = 0;
  virtual void Apply(float eased, float linear) = 0;  // eased progress of this loop
  virtual void Begin() {}                             // reads start values at the first step after the delay
  const void* targetKey = nullptr;
  int kind = 0;
  float elapsed = 0;
  bool begun = false;
  int loopsDone = 0;
  bool killed_ = false;
  bool done_ = false;
};

/// Starting tweens. Positions are world unless the name says local.
namespace tween {
TweenPtr Move(Transform& t, Vec3 to, float duration);
TweenPtr LocalMove(Transform& t, Vec3 to, float duration);
TweenPtr Rotate(Transform& t, Vec3 eulerTo, float duration);  // world
TweenPtr LocalRotate(Transform& t, Vec3 eulerTo, float duration);
TweenPtr Scale(Transform& t, Vec3 to, float duration);
TweenPtr Color(SpriteRenderer& r, engine::Color to, float duration);
TweenPtr Fade(SpriteRenderer& r, float alpha, float duration);
/// Jumps to `to` in `jumps` hops of height `power`.
TweenPtr Jump(Transform& t, Vec3 to, float power, int jumps, float duration);
/// Through the points in order, world positions, straight segments (or Catmull-Rom when `curved`).
TweenPtr Path(Transform& t, std::vector<Vec3> points, float duration, bool curved = false);
/// Shakes about the current position and returns to it.
TweenPtr ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90);
TweenPtr ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90);
/// A float driven from `from` to `to`, delivered to `set`; ends with `owner` when given.
TweenPtr Value(float from, float to, float duration, std::function<void(float)> set, const Tracked* owner = nullptr);
/// Kills every tween on the target (transform or renderer).
void KillAll(const void* target, bool complete = false);
int Count();
}  // namespace tween

}  // namespace engine
