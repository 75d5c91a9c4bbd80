// The toolbox operations that work through the engine's tweens and sprite renderers. Each tween
// wrapper hands one tween over and then waits, so that its handle lasts about as long as the tween.
#include "engine/tween.h"
#include "shell/animation_controller.h"

namespace kivro::Animation {

using engine::Component;
using engine::Routine;
using engine::RoutineHandle;
using engine::Vec3;
namespace wait = engine::wait;

namespace {

// The waypoints and the action are taken by value because the routine goes on after the call that
// made it has returned. The action is hung on the tween, so the tween calls it, not this routine.
Routine PathRoutine(TransformRef target, std::vector<Vec3> waypoints, float duration, bool curved, Action onComplete) {
  co_await wait::NextFrame{};
  // The target can be destroyed during the frame just waited, so it is tested here and not at the
  // call. Without a target no tween is made and `onComplete` is not called.
  if (!target) co_return;
  auto tween = engine::tween::Path(*target, std::move(waypoints), duration, curved);
  if (onComplete) tween->OnComplete(std::move(onComplete));
}

Routine MoveYRoutine(TransformRef target, std::vector<float> coordinateY, float timeInterval) {
  // With {2, 5} and an interval of 0.5, the first tween heads for y = 2 at once and the second for
  // y = 5 half a second later; the routine ends about one second after it began. An empty list
  // ends it at once.
  for (const float y : coordinateY) {
    if (target) {
      // Read anew for every step, so x and z come from where the target stands now and the list
      // sets only y.
      const Vec3 local = target->localPosition;
      engine::tween::LocalMove(*target, {local.x, y, local.z}, timeInterval);
    }
    // The wait stands outside the test, so the routine takes its full time even when the target
    // has gone.
    co_await wait::Seconds{timeInterval};
  }
}

Routine JumpRoutine(TransformRef target, Vec3 endValue, float jumpPower, int numJumps, float duration,
                    Action onComplete) {
  if (target) {
    auto tween = engine::tween::LocalJump(*target, endValue, jumpPower, numJumps, duration);
    if (onComplete) tween->OnComplete(std::move(onComplete));
  }
  // Waited with or without a target, though without one no tween exists to call `onComplete`.
  co_await wait::Seconds{duration};
}

Routine ShakePosRoutine(TransformRef target, float time, float strength, int vibrato, float randomness, bool fadeOut,
                        Action onComplete) {
  if (target) {
    // x and y only: a shake in depth would change the drawing order, not the picture.
    auto tween = engine::tween::ShakePosition(*target, time, {strength, strength, 0}, vibrato, randomness, fadeOut);
    if (onComplete) tween->OnComplete(std::move(onComplete));
  }
  co_await wait::Seconds{time};
}

Routine SpriteAlphaRoutine(engine::Ref<engine::SpriteRenderer> renderer) {
  float t = 0;
  while (t < 1) {
    renderer->color.a = t;
    co_await wait::NextFrame{};
    t += engine::World::Current().time.deltaTime;
  }
  // The loop leaves once t reaches or passes 1, and that t is never written. Frames of 0.3 s write
  // 0, 0.3, 0.6 and 0.9, then t is 1.2 and this line sets full opacity.
  renderer->color.a = 1;
}

}  // namespace

RoutineHandle AnimationController::DoPath(Component& host, TransformRef target, std::vector<Vec3> waypoints,
                                          float duration, int pathType, int pathMode, int resolution,
                                          std::optional<engine::Color> gizmoColor, Action onComplete) const {
  // Only a `pathType` of exactly 1 asks for a curve; every other value gives the uncurved path.
  return host.StartRoutine(PathRoutine(target, std::move(waypoints), duration, pathType == 1, std::move(onComplete)));
}

RoutineHandle AnimationController::MoveY(Component& host, TransformRef target, std::vector<float> coordinateY,
                                         float timeInterval) const {
  return host.StartRoutine(MoveYRoutine(target, std::move(coordinateY), timeInterval));
}

RoutineHandle AnimationController::LocalJump(Component& host, TransformRef target, Vec3 endValue, float jumpPower,
                                             int numJumps, float duration, bool snapping, Action onComplete) const {
  return host.StartRoutine(JumpRoutine(target, endValue, jumpPower, numJumps, duration, std::move(onComplete)));
}

RoutineHandle AnimationController::ShakePos(Component& host, TransformRef target, float time, float strength,
                                            int vibrato, float randomness, bool snapping, bool fadeOut,
                                            Action onComplete, bool loop) const {
  return host.StartRoutine(
      ShakePosRoutine(target, time, strength, vibrato, randomness, fadeOut, std::move(onComplete)));
}

void AnimationController::SpriteAlpha(Component& host, engine::Ref<engine::SpriteRenderer> spriteRenderer) const {
  host.StartRoutine(SpriteAlphaRoutine(spriteRenderer));
}

}  // namespace kivro::Animation
