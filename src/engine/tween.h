// Tweens: property animations on transforms, colours and plain values.
//
// A tween eases out by default, outlives the routine that began it and ends, quietly, with its
// target. When a tween begins (after its delay) it ends the tweens of the same kind on the same
// target that were started before it, running or still waiting: the later one wins. Tweens are stepped once a frame
// with the routines; a tween started during a frame takes its first step in the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"

namespace engine {

enum class Ease : uint8_t { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, OutBack, OutElastic, OutBounce };
/// Eased progress for linear progress `t` in [0, 1]; 0 maps to 0 and 1 to 1.
float Evaluate(Ease ease, float t);

/// How rotation tweens travel: along the shorter arc to the target orientation, or through the
/// Euler angles as given, so that 0 to 360 is a full turn.
enum class RotateMode : uint8_t { Shortest, Euler };

/// What a tween drives; a tween replaces a running one of the same kind on the same target.
enum class TweenKind : uint8_t { Value, Position, Rotation, Scale, Color, ShakePosition, ShakeRotation };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

/// A running tween; keep the pointer to kill or configure it. Settings may change until its first step.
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
  /// `count` runs in all (-1: for ever); with `yoyo` every second run goes backwards.
  Tween& SetLoops(int count, bool yoyo = false) {
    loops = count;
    this->yoyo = yoyo;
    return *this;
  }
  Tween& OnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    return *this;
  }
  /// Runs on real time, unaffected by the time scale.
  Tween& SetUnscaled(bool u = true) {
    unscaled = u;
    return *this;
  }
  /// Stops it; with `complete` it jumps to its end first and calls its completion. A tween whose
  /// target is gone stops without either.
  void Kill(bool complete = false);
  bool active() const { return !killed_ && !done_; }

  Ease ease = Ease::OutQuad;
  float duration = 0.5f;
  float delay = 0;
  int loops = 1;
  bool yoyo = false;
  bool unscaled = false;
  std::function<void()> onComplete;

  // For the tween system and the kinds of tween.
  virtual bool TargetAlive() const = 0;
  /// The target, for error lines; nullptr when the tween has none.
  virtual const Tracked* Target() const { return nullptr; }
  /// `eased` and `linear` progress of the current run, both 0 to 1.
  virtual void Apply(float eased, float linear) = 0;
  /// Reads start values; called at the first step after the delay. `replaced` is the running
  /// tween of the same kind on the same target that this one ends, if any.
  virtual void Begin(Tween* replaced) {}
  /// The tween system steps it by `seconds`; true while it goes on.
  bool Step(float seconds);

  const void* targetKey = nullptr;
  TweenKind kind = TweenKind::Value;
  float elapsed = 0;  // seconds since the delay ended, in the current run
  bool begun = false;
  int loopsDone = 0;
  uint64_t startFrame = 0;
  bool killed_ = false;
  bool done_ = false;

 private:
  void Finish(bool callCompletion);
};

/// Starting tweens. Positions are world unless the name says local.
namespace tween {
TweenPtr Move(Transform& t, Vec3 to, float duration);
TweenPtr LocalMove(Transform& t, Vec3 to, float duration);
TweenPtr Rotate(Transform& t, Vec3 eulerTo, float duration, RotateMode mode = RotateMode::Shortest);  // world
TweenPtr LocalRotate(Transform& t, Vec3 eulerTo, float duration, RotateMode mode = RotateMode::Shortest);
/// Local scale.
TweenPtr Scale(Transform& t, Vec3 to, float duration);
TweenPtr Color(SpriteRenderer& r, engine::Color to, float duration);
TweenPtr Fade(SpriteRenderer& r, float alpha, float duration);
/// Jumps to `to` in `jumps` hops of height `power` (world units, up along y).
TweenPtr Jump(Transform& t, Vec3 to, float power, int jumps, float duration);
TweenPtr LocalJump(Transform& t, Vec3 to, float power, int jumps, float duration);
/// From the current position through the points in order, world positions, straight segments
/// (or a Catmull-Rom curve when `curved`), at an even speed along the way.
TweenPtr Path(Transform& t, std::vector<Vec3> points, float duration, bool curved = false);
/// Shakes the local position about its value at the start and returns exactly to it.
/// `vibrato`: swings a second; `randomness`: 0 to 180 degrees of spread in the swing direction;
/// `fadeOut`: the swings shrink to nothing by the end.
TweenPtr ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
/// The same for the local rotation; `strength` is Euler degrees.
TweenPtr ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
/// A float driven from `from` to `to`, delivered to `set`; ends with `owner` when given.
TweenPtr Value(float from, float to, float duration, std::function<void(float)> set, const Tracked* owner = nullptr);
/// Starts a tween of a kind made elsewhere, on `key` (the target's address, or nullptr).
TweenPtr Start(TweenPtr t, const void* key, TweenKind kind, float duration);
/// Kills every tween on the target (a transform, a renderer or a value tween's owner).
void KillAll(const void* target, bool complete = false);
/// Running tweens.
int Count();
}  // namespace tween

}  // namespace engine
