/*
 * Animates transforms and plain values over several frames and reports the end through a callback.
 * Most controller methods only forward their arguments to a coroutine in the unnamed namespace and
 * start it on the host component, while sorting and swapping positions happen at once and two
 * methods hand the routine back to the caller. A typical routine waits, steps once a frame by the
 * current world's frame time until it is close enough, sets the exact goal and calls the action.
 * Progress lives in each routine's own locals, so two effects on one transform know nothing of
 * each other.
 */
#include "shell/animation_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.h"
#include "shell/effect_player.h"
#include "shell/rotation_steps.h"

namespace kivro::Animation {

using engine::Component;
using engine::Routine;
using engine::RoutineHandle;
using engine::Vec3;
using engine::World;
namespace wait = engine::wait;

namespace {

constexpr float kScaleDurationPerSpeed = 0.125f;  // ScaleMove lasts speed × this, in seconds
constexpr float kArriveDistance = 0.05f;          // moves snap once this close, in units
constexpr float kFollowAngle = 5.0f;              // MoveTo an object also waits for this, in degrees
constexpr float kFollowTurnRate = 5.0f;           // fraction per second for turning toward an object
constexpr float kAngleClose = 0.1f;               // angle legs end this close, in degrees
constexpr float kShakeClose = 0.1f;               // position shakes end this close, in units
constexpr float kScaleClose = 0.1f;               // ScaleMoveIE ends this close
constexpr float kBubbleClose = 0.05f;             // MoveToBubble ends this close in height
constexpr float kBubbleWobble = 10.0f;            // radians a second of the sideways wobble (one unit)

// Must be read again after each wait, because the length of a frame varies.
float FrameTime() { return World::Current().time.deltaTime; }

// An empty action is allowed, so callers that need no callback can pass none.
void Call(const Action& action) {
  if (action) action();
}

// A negative index means no sound; 0 is a valid one. The routines call this after their delay, so
// that the sound starts with the movement.
void PlayAfterWait(int audio) {
  if (audio >= 0) EffectPlayer::Play(audio, false);
}

// Returning the goal itself when the step covers the gap prevents overshooting: from 0 to 3 in
// steps of 2 gives 2, then 3.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  const Vec3 d = to - from;
  const float length = glm::length(d);
  if (length <= maxStep || length == 0.0f) return to;
  return from + d / length * maxStep;
}

// Arguments are taken by value because the coroutine outlives the call that started it. A higher
// speed makes the effect slower: 4 lasts 0.5 seconds, 8 lasts 1 second. The action runs even if
// the target is missing or vanishes on the way, so a chain of effects goes on.
Routine ScaleMoveRoutine(TransformRef target, Vec3 finalScale, float speed, Action action, float waitSeconds,
                         int audio) {
  co_await wait::Seconds{waitSeconds};
  PlayAfterWait(audio);
  if (!target) {
    Call(action);
    co_return;
  }
  const Vec3 start = target->localScale;
  const float duration = speed * kScaleDurationPerSpeed;
  float t = 0;
  while (t <= duration && target) {
    // A quarter sine wave starts fast and eases out: halfway through the time, k is already about
    // 0.71.
    const float k = std::abs(std::sin(t / duration * std::numbers::pi_v<float> / 2));
    target->localScale = start + (finalScale - start) * k;
    co_await wait::NextFrame{};
    t += FrameTime();
  }
  // The last frame rarely falls exactly on the duration, so the final scale is set outright.
  if (target) target->localScale = finalScale;
  Call(action);
}

// Unlike ScaleMoveRoutine, this ends by closeness and not by time, so a higher speed makes it
// faster.
Routine ScaleMoveIERoutine(TransformRef target, Vec3 finalScale, float speed, Action action, float waitSeconds,
                           int audio, bool lerp) {
  co_await wait::Seconds{waitSeconds};
  PlayAfterWait(audio);
  while (target && glm::distance(target->localScale, finalScale) > kScaleClose) {
    // The reference is taken anew each round and not used past the wait, since the target may be
    // destroyed in between.
    Vec3& scale = target->localScale;
    if (lerp) {
      // Here speed is the share of the remaining gap closed per frame. With 0.5, a gap of 1
      // shrinks to 0.5, 0.25, 0.125 and 0.0625, and the loop ends after four frames.
      scale += (finalScale - scale) * std::clamp(speed, 0.0f, 1.0f);
    } else {
      // Here speed is in scale units per second, so the change is even.
      scale = MoveTowards(scale, finalScale, speed * FrameTime());
    }
    co_await wait::NextFrame{};
  }
  if (target) target->localScale = finalScale;
  Call(action);
}

Vec3 PositionIn(const engine::Transform& t, bool local) { return local ? t.localPosition : t.position(); }

/// Unwinds the reported Euler angles toward zero as plain numbers (350 goes down through 349).
Routine UnwindToZero(TransformRef target, float speed) {
  // Only z decides when to stop; x and y shrink by the same fraction along the way.
  while (target && std::abs(target->eulerAngles().z) > kAngleClose) {
    const Vec3 e = target->eulerAngles();
    target->SetEulerAngles(e - e * std::clamp(speed * FrameTime(), 0.0f, 1.0f));
    co_await wait::NextFrame{};
  }
}

// Moves at an even speed, in units per second, in parent space if local is set and in world space
// otherwise. The action is called even if the target is gone.
Routine MoveToPointRoutine(TransformRef target, Vec3 position, float speed, Action action, bool local,
                           float waitSeconds, bool rotToZero) {
  co_await wait::Seconds{waitSeconds};
  while (target && glm::distance(PositionIn(*target, local), position) > kArriveDistance) {
    co_await wait::NextFrame{};
    // The target may have been destroyed during the wait, after the loop condition tested it.
    if (!target) break;
    const Vec3 next = MoveTowards(PositionIn(*target, local), position, speed * FrameTime());
    if (local) {
      target->localPosition = next;
    } else {
      target->SetPosition(next);
    }
  }
  if (target) {
    if (local) {
      target->localPosition = position;
    } else {
      target->SetPosition(position);
    }
    // Awaited here so that the action runs only after the turn is finished too. The move's speed
    // serves as the turning rate.
    if (rotToZero) co_await UnwindToZero(target, speed);
  }
  Call(action);
}

// Reads the other object's place every frame, so it follows one that is itself moving. Both
// distance and angle must be close before it ends, and if either object disappears the chase stops
// but the action still runs.
Routine MoveToObjectRoutine(TransformRef target, TransformRef toObject, float speed, Action action, bool rotToZero) {
  while (target && toObject &&
         (glm::distance(target->position(), toObject->position()) > kArriveDistance ||
          AngleBetween(target->rotation(), toObject->rotation()) > kFollowAngle)) {
    const float dt = FrameTime();
    target->SetPosition(MoveTowards(target->position(), toObject->position(), speed * dt));
    // The turn eases at its own fixed rate, whatever the speed of the move; the cap at 1 keeps a
    // long frame from turning past the goal.
    target->SetRotation(Nlerp(target->rotation(), toObject->rotation(), std::min(kFollowTurnRate * dt, 1.0f)));
    co_await wait::NextFrame{};
  }
  if (target && toObject) {
    target->SetPosition(toObject->position());
    target->SetRotation(toObject->rotation());
  }
  if (target && rotToZero) co_await UnwindToZero(target, speed);
  Call(action);
}

// Only height ends the move, because the sideways goal keeps swinging and x may never settle.
Routine MoveToBubbleRoutine(TransformRef target, Vec3 position, float speed, Action action, float waitSeconds) {
  co_await wait::Seconds{waitSeconds};
  float t = 0;
  while (target && std::abs(target->position().y - position.y) > kBubbleClose) {
    // The goal swings one unit to either side of the final x: it starts at x - 1 and is at x + 1
    // about 0.31 seconds later.
    const Vec3 goal(position.x - std::cos(kBubbleWobble * t), position.y, position.z);
    target->SetPosition(MoveTowards(target->position(), goal, speed * FrameTime()));
    co_await wait::NextFrame{};
    t += FrameTime();
  }
  // Unlike the other moves, a vanished target ends this one without calling the action.
  if (!target) co_return;
  // Removes the sideways offset that the wobble has left.
  target->SetPosition(position);
  Call(action);
}

/// Turns the Euler angles toward (0, 0, z) by `fraction`, each the short way round.
void EulerToward(engine::Transform& t, float z, float fraction) {
  const Vec3 e = t.eulerAngles();
  const Vec3 goal(0, 0, z);
  Vec3 next;
  // Going from 350 toward 10 by half adds 10 and gives 360, instead of running back through 180.
  for (int i = 0; i < 3; ++i) next[i] = e[i] + engine::DeltaAngle(e[i], goal[i]) * fraction;
  t.SetEulerAngles(next);
}

// Compares the wrapped difference, since a goal may lie outside the reported range: 350 plus a
// swing of 20 is 370, which is reported as 10.
bool AngleNear(float reported, float goal) { return std::abs(engine::DeltaAngle(reported, goal)) <= kAngleClose; }

// Each of the `times` rounds swings to one side only, from z0 to z0 + amp and back. Rate is the
// share of the remaining angle closed per second, so each leg slows toward its end. A transform
// missing at the start returns without the action.
Routine ShakeRoutine(TransformRef transform, float amp, float rate, int times, Action action, bool zero) {
  if (!transform) co_return;
  const float z0 = transform->eulerAngles().z;
  const float swing = z0 + amp;
  const engine::Quat swingRotation = engine::EulerToQuat({0, 0, swing});
  for (int i = 0; i < times; ++i) {
    while (!AngleNear(transform->eulerAngles().z, swing)) {
      transform->SetRotation(Nlerp(transform->rotation(), swingRotation, std::min(rate * FrameTime(), 1.0f)));
      co_await wait::NextFrame{};
    }
    while (!AngleNear(transform->eulerAngles().z, z0)) {
      EulerToward(*transform, z0, std::clamp(rate * FrameTime(), 0.0f, 1.0f));
      co_await wait::NextFrame{};
    }
  }
  // With zero set, the transform finally turns upright; otherwise it is already back at z0 and
  // this last leg has nothing to do.
  const float rest = zero ? 0.0f : z0;
  while (!AngleNear(transform->eulerAngles().z, rest)) {
    EulerToward(*transform, rest, std::clamp(rate * FrameTime(), 0.0f, 1.0f));
    co_await wait::NextFrame{};
  }
  Call(action);
}

// Each round visits p0 + amp and then p0 - amp, both measured from the position saved at the
// start, so rounds do not add up. A last leg leads back to that position.
Routine ShakePositionRoutine(TransformRef transform, Vec3 amp, float speed, int times, Action action) {
  if (!transform) co_return;
  const Vec3 p0 = transform->position();
  for (int i = 0; i < times; ++i) {
    for (const Vec3 goal : {p0 + amp, p0 - amp}) {
      while (glm::distance(transform->position(), goal) > kShakeClose) {
        const Vec3 p = transform->position();
        // The step is a share of the remaining gap: speed 5 with a frame of 0.02 seconds closes a
        // tenth of it.
        transform->SetPosition(p + (goal - p) * std::clamp(speed * FrameTime(), 0.0f, 1.0f));
        co_await wait::NextFrame{};
      }
    }
  }
  while (glm::distance(transform->position(), p0) > kShakeClose) {
    const Vec3 p = transform->position();
    transform->SetPosition(p + (p0 - p) * std::clamp(speed * FrameTime(), 0.0f, 1.0f));
    co_await wait::NextFrame{};
  }
  Call(action);
}

// Makes one full sine swing in `period` seconds: amp at a quarter, zero at half, -amp at three
// quarters.
Routine ShakeRotRoutine(TransformRef transform, float amp, Action action, float period, bool zero) {
  if (!transform) co_return;
  // Saved beforehand because the swing overwrites all three angles, including any tilt about x and
  // y.
  const engine::Quat start = engine::EulerToQuat(transform->eulerAngles());
  float t = 0;
  while (t <= period) {
    co_await wait::EndOfFrame{};
    t += FrameTime();
    transform->SetEulerAngles({0, 0, amp * std::sin(2 * std::numbers::pi_v<float> * t / period)});
  }
  co_await wait::NextFrame{};
  if (!zero) {
    // Eases back to the saved rotation until within one degree, and only then lets the action run.
    while (AngleBetween(transform->rotation(), start) > 1.0f) {
      transform->SetRotation(Nlerp(transform->rotation(), start, std::min(5 * FrameTime(), 1.0f)));
      co_await wait::NextFrame{};
    }
  }
  co_await wait::NextFrame{};
  Call(action);
}

// The setter first hears a value already one step away from start, one frame later. It finally
// gets the exact target, even when start was close enough to skip the loop.
Routine PropertyRoutine(AnimationController::PropertyAssinFunction set, float target, float start, float speed,
                        Action action, float epsilon) {
  float s = start;
  while (std::abs(s - target) > epsilon) {
    s += (target - s) * std::clamp(speed * FrameTime(), 0.0f, 1.0f);
    co_await wait::NextFrame{};
    set(s);
  }
  set(target);
  Call(action);
}

// Uses RealSeconds, not the Seconds wait of the movement routines.
Routine WaitForRoutine(Action action, float seconds) {
  co_await wait::RealSeconds{seconds};
  Call(action);
}

// The condition is tested before the first wait, so if it is false at once the action runs without
// losing a frame.
Routine WaitWhileRoutine(AnimationController::ConditionFunction func, Action action) {
  while (func()) {
    engine::log::Debug("t:{}", World::Current().time.time);
    co_await wait::NextFrame{};
  }
  Call(action);
}

}  // namespace

RoutineHandle AnimationController::ScaleMove(Component& host, TransformRef targetTransform, Vec3 Finalscale,
                                             float speed, Action action, float Wait, int audio, bool lerp) const {
  return host.StartRoutine(ScaleMoveRoutine(targetTransform, Finalscale, speed, std::move(action), Wait, audio));
}

RoutineHandle AnimationController::ScaleMoveIE(Component& host, TransformRef targetTransform, Vec3 Finalscale,
                                               float speed, Action action, float Wait, int audio, bool lerp,
                                               int r) const {
  return host.StartRoutine(
      ScaleMoveIERoutine(targetTransform, Finalscale, speed, std::move(action), Wait, audio, lerp));
}

void AnimationController::ArrayScaleAnimation(std::span<TransformRef> transforms, SortingType sortingType,
                                              Component& host, Vec3 finalScale, float speed, bool destroyItems,
                                              float interval, float wait, int audio) const {
  // Reorders the caller's own span, and must come before the loop because the index sets each
  // item's delay.
  sortBy(transforms, sortingType);
  for (size_t i = 0; i < transforms.size(); ++i) {
    Action done;
    if (destroyItems) {
      // The reference is copied into the callback, which runs long after this call. It is tested
      // there because ScaleMoveRoutine calls its action for missing targets too.
      done = [item = transforms[i]] {
        if (item) World::Current().Destroy(item->object());
      };
    }
    // Items start one after another: with a wait of 0.5 and an interval of 0.2, the third starts
    // after 0.9 seconds.
    host.StartRoutine(ScaleMoveRoutine(transforms[i], finalScale, speed, std::move(done),
                                       wait + static_cast<float>(i) * interval, audio));
  }
}

void AnimationController::sortBy(std::span<TransformRef> transforms, SortingType sortingType) {
  if (sortingType != SortingType::byX) return;
  // Every pair is visited in both orders; swapping whenever item i is not right of item j leaves
  // the list ascending. Missing items keep their places.
  for (size_t i = 0; i < transforms.size(); ++i) {
    for (size_t j = 0; j < transforms.size(); ++j) {
      if (!transforms[i] || !transforms[j]) continue;
      // For x values 3, 1, 2 the second pass gives 1, 3, 2 and the third 1, 2, 3.
      if (transforms[i]->position().x <= transforms[j]->position().x) std::swap(transforms[i], transforms[j]);
    }
  }
}

RoutineHandle AnimationController::MoveTo(Component& host, TransformRef targetTransform, Vec3 position, float speed,
                                          Action action, bool local, float wait, bool rotToZero) const {
  return host.StartRoutine(
      MoveToPointRoutine(targetTransform, position, speed, std::move(action), local, wait, rotToZero));
}

RoutineHandle AnimationController::MoveTo(Component& host, TransformRef targetTransform, TransformRef toObject,
                                          float speed, Action action, bool local, bool rotToZero) const {
  return host.StartRoutine(MoveToObjectRoutine(targetTransform, toObject, speed, std::move(action), rotToZero));
}

RoutineHandle AnimationController::MoveToBubble(Component& host, TransformRef targetTransform, Vec3 position,
                                                float speed, Action action, bool local, float wait) const {
  return host.StartRoutine(MoveToBubbleRoutine(targetTransform, position, speed, std::move(action), wait));
}

// Swaps the two world positions at once, without animation; both transforms must exist.
void AnimationController::MoveTransfromInsted(TransformRef transform1, TransformRef transform2) const {
  const Vec3 first = transform1->position();
  transform1->SetPosition(transform2->position());
  transform2->SetPosition(first);
}

RoutineHandle AnimationController::Shake(TransformRef transform, float amp, Component& host, float time, int times,
                                         Action action, bool zero) const {
  return host.StartRoutine(ShakeRoutine(transform, amp, time, times, std::move(action), zero));
}

RoutineHandle AnimationController::ShakePosition(TransformRef transform, Vec3 amp, Component& host, float speed,
                                                 int times, Action action) const {
  return host.StartRoutine(ShakePositionRoutine(transform, amp, speed, times, std::move(action)));
}

// Returns the routine instead of starting it, so the caller chooses what runs it. The speed is
// passed on as the period in seconds, so a larger value swings more slowly.
Routine AnimationController::IEshakeRot(TransformRef transform, float amp, Action action, float speed, int times,
                                        bool zero) const {
  return ShakeRotRoutine(transform, amp, std::move(action), speed, zero);
}

void AnimationController::PropertyAnimation(Component& host, ConditionFunction conditionFunction,
                                            PropertyAssinFunction propertyAssinFunction, float targetValue,
                                            float startValue, float speed, Action action, float epsilon) const {
  host.StartRoutine(
      PropertyRoutine(std::move(propertyAssinFunction), targetValue, startValue, speed, std::move(action), epsilon));
}

RoutineHandle AnimationController::WaitFor(Component& host, Action action, float time) const {
  return host.StartRoutine(WaitForRoutine(std::move(action), time));
}

// Like IEshakeRot, leaves it to the caller to run the routine.
Routine AnimationController::WairWhile(ConditionFunction func, Action action) const {
  return WaitWhileRoutine(std::move(func), std::move(action));
}

}  // namespace kivro::Animation
