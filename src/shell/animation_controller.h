// The animation toolbox: small timed animations (scaling, moves, shakes, fades, waits) that run as
// routines on a host component chosen by the caller and end with an optional completion action.
//
// The toolbox keeps no state: make one where it is used (`AnimationController().WaitFor(...)`).
// A routine lives as long as its host runs routines; stopped by handle or with its host, it ends
// at once without calling its action. Positions are world units, scales local scales, angles
// degrees as the engine reports them (0 to 360), waits game seconds unless named real time.
#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "engine/world.h"

namespace kivro::Animation {

/// Order in which ArrayScaleAnimation staggers its items. Only byX reorders; byY keeps the
/// caller's order like none, which the games that pass it rely on.
enum class SortingType : int { none = 0, byX = 1, byY = 2 };

using Action = std::function<void()>;
using TransformRef = engine::Ref<engine::Transform>;

/// Something dragged about the screen that remembers where it returns to: a `transform`
/// (pointer or handle) and a world `startPosition`.
template <class T>
concept DraggablePlace = requires(T& item) {
  { *item.transform } -> std::convertible_to<engine::Transform&>;
  { item.startPosition } -> std::convertible_to<engine::Vec3>;
};

class AnimationController {
 public:
  using ConditionFunction = std::function<bool()>;
  using PropertyAssinFunction = std::function<void(float f)>;

  /// Eased scale change lasting `speed` × 0.125 s after `Wait`; ends at `Finalscale` exactly.
  /// `audio` >= 0 plays that effect after the wait. `lerp` is accepted and changes nothing.
  engine::RoutineHandle ScaleMove(engine::Component& host, TransformRef targetTransform, engine::Vec3 Finalscale,
                                  float speed, Action action = {}, float Wait = 0, int audio = -1,
                                  bool lerp = false) const;
  /// Scale change until within 0.1: with `lerp` the fraction clamp(speed, 0, 1) of what remains
  /// each frame, otherwise `speed` scale units a second. `r` is accepted and changes nothing.
  engine::RoutineHandle ScaleMoveIE(engine::Component& host, TransformRef targetTransform, engine::Vec3 Finalscale,
                                    float speed, Action action = {}, float Wait = 0, int audio = -1, bool lerp = false,
                                    int r = 0) const;
  /// Staggered grow-in or shrink-away: item i starts after `wait` + i × `interval` seconds and
  /// lasts `speed` × 0.125 s. Reorders `transforms` in place by `sortingType`. With
  /// `destroyItems` each item's object is destroyed right after its own animation.
  void ArrayScaleAnimation(std::span<TransformRef> transforms, SortingType sortingType, engine::Component& host,
                           engine::Vec3 finalScale, float speed, bool destroyItems = false, float interval = 0,
                           float wait = 0, int audio = -1) const;
  /// Straight move to a world point at `speed` units a second; snaps when within 0.05. With
  /// `rotToZero` the angles then unwind to zero as reported (350 goes back through 349).
  /// With `local`, `position` is in the parent's frame and the whole move happens there.
  engine::RoutineHandle MoveTo(engine::Component& host, TransformRef targetTransform, engine::Vec3 position,
                               float speed, Action action = {}, bool local = false, float wait = 0,
                               bool rotToZero = false) const;
  /// Follows `toObject` (read anew each frame) until within 0.05 units and 5 degrees, then takes
  /// its position and rotation. `local` is accepted; the move always happens in world space.
  engine::RoutineHandle MoveTo(engine::Component& host, TransformRef targetTransform, TransformRef toObject,
                               float speed, Action action = {}, bool local = false, bool rotToZero = false) const;
  /// Rise to `position` with a sideways wobble of one unit; only the height ends it. A target
  /// that goes away gets no completion call. `local` is accepted and changes nothing.
  engine::RoutineHandle MoveToBubble(engine::Component& host, TransformRef targetTransform, engine::Vec3 position,
                                     float speed, Action action = {}, bool local = false, float wait = 0) const;
  /// The two transforms exchange their world positions.
  void MoveTransfromInsted(TransformRef transform1, TransformRef transform2) const;

  /// Swings the z angle to z0 + `amp` and back, `times` times, at rate `time`, then settles at
  /// 0 (`zero`) or z0. Angles are compared by their shortest difference, so it always ends.
  engine::RoutineHandle Shake(TransformRef transform, float amp, engine::Component& host, float time, int times,
                              Action action, bool zero = false) const;
  /// Swings the world position between P0 + `amp` and P0 − `amp`, `times` times, at rate
  /// `speed`, and comes to rest within 0.1 of P0.
  engine::RoutineHandle ShakePosition(TransformRef transform, engine::Vec3 amp, engine::Component& host, float speed,
                                      int times, Action action) const;
  /// One sine wobble of the z angle lasting `speed` seconds, not started; the caller starts it
  /// on a host of its choice. Without `zero` it turns back to its start rotation. `times` is
  /// accepted and changes nothing.
  engine::Routine IEshakeRot(TransformRef transform, float amp, Action action, float speed = 3, int times = 2,
                             bool zero = true) const;
  /// Fades the sprite from alpha 0 to 1 over about one second of game time.
  void SpriteAlpha(engine::Component& host, engine::Ref<engine::SpriteRenderer> spriteRenderer) const;
  /// Drives a float from `startValue` toward `targetValue` at rate `speed`, passing each step to
  /// the setter one frame after it is taken and the exact target last. `conditionFunction` is
  /// accepted and never called.
  void PropertyAnimation(engine::Component& host, ConditionFunction conditionFunction,
                         PropertyAssinFunction propertyAssinFunction, float targetValue, float startValue,
                         float speed = 1, Action action = {}, float epsilon = 0.01f) const;
  /// Calls `action` after `time` seconds of real time, whatever the time scale.
  engine::RoutineHandle WaitFor(engine::Component& host, Action action, float time) const;
  /// Waits while `func` holds, checked once a frame from the start, then calls `action`. Not started.
  engine::Routine WairWhile(ConditionFunction func, Action action) const;

  // Tween wrappers: the returned handle lasts as long as the tween.

  /// A path through `waypoints` over `duration` seconds, after one frame. `pathType` 1 is curved;
  /// `pathMode`, `resolution` and `gizmoColor` are accepted for callers and change nothing.
  engine::RoutineHandle DoPath(engine::Component& host, TransformRef target, std::vector<engine::Vec3> waypoints,
                               float duration, int pathType = 0, int pathMode = 1, int resolution = 10,
                               std::optional<engine::Color> gizmoColor = std::nullopt, Action onComplete = {}) const;
  /// Tweens the local y through `coordinateY`, one value every `timeInterval` seconds.
  engine::RoutineHandle MoveY(engine::Component& host, TransformRef target, std::vector<float> coordinateY,
                              float timeInterval) const;
  /// Jumps to the local point `endValue`. `snapping` is accepted and changes nothing.
  engine::RoutineHandle LocalJump(engine::Component& host, TransformRef target, engine::Vec3 endValue, float jumpPower,
                                  int numJumps, float duration, bool snapping = false, Action onComplete = {}) const;
  /// One position shake in x and y of `time` seconds. `snapping` and `loop` are accepted; the
  /// shake always runs once.
  engine::RoutineHandle ShakePos(engine::Component& host, TransformRef target, float time, float strength = 1,
                                 int vibrato = 10, float randomness = 90, bool snapping = false, bool fadeOut = true,
                                 Action onComplete = {}, bool loop = false) const;

  /// Exchanges the places of two draggables and renews their start positions, so that a
  /// return after a wrong drop goes to the new place.
  template <DraggablePlace T>
  void MoveTransfromInsted(T& transform1, T& transform2) const {
    MoveTransfromInsted(TransformRef(&*transform1.transform), TransformRef(&*transform2.transform));
    transform1.startPosition = (*transform1.transform).position();
    transform2.startPosition = (*transform2.transform).position();
  }

  /// Shuffles the places (not the list order) of draggables: at most five exchanges, each of
  /// item 0 with an index i chosen with chance 1/2^(i+1). Elements are draggables or pointers to them.
  template <class List>
  void RundomSort(List& dragebles, int h = 0) const {
    if (h > 4) return;
    auto& random = engine::World::Current().random;
    for (size_t i = 0; i < std::size(dragebles); ++i) {
      if (random.Range(0, 2) == 1) continue;
      MoveTransfromInsted(Item(dragebles[i]), Item(dragebles[0]));
      RundomSort(dragebles, h + 1);
      return;
    }
  }

 private:
  template <class E>
  static auto& Item(E& element) {
    if constexpr (DraggablePlace<E>) {
      return element;
    } else {
      return *element;
    }
  }
  static void sortBy(std::span<TransformRef> transforms, SortingType sortingType);
};

}  // namespace kivro::Animation
