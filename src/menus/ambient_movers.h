// Decorations that move on their own while their scene lives: drifting clouds that come back
// from the other side, a jellyfish, a walking crab, eyes of a snail, a starfish and a wanderer,
// a bobbing ship and a robot that darts out and comes home once.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"

namespace kivro {

/// One drifting cloud; only `cloud` is used.
struct CloudItem {
  engine::Ref<engine::Transform> cloud;
  engine::RoutineHandle co;
  float speed = 0;
};
using Cloud = CloudItem;

/// Clouds drift left at random speeds (units a second, up to `maxSpeed`) with a slow vertical
/// drift (units a frame) and reappear at x 15 once they are past the screen's left edge.
class CloudManager : public engine::Behaviour<CloudManager> {
 public:
  std::vector<CloudItem> clouds;
  float maxSpeed = 1;
  float maxX = 0, minX = 0, maxY = 0, minY = 0;  // minX: the screen's left edge, from the start on
  void Start() override;

 private:
  static engine::Routine Drift(engine::Ref<CloudManager> self, size_t index);
};
using CloudsController = CloudManager;

/// Out to a random corner of the box (±offsetX, ±offsetY) around its start and back, each way
/// in `timeInterval` seconds.
class JellyFish : public engine::Behaviour<JellyFish> {
 public:
  float timeInterval = 1, offsetX = 0, offsetY = 0;
  engine::Vec3 startPosition{0.0f};
  void Start() override;

 private:
  static engine::Routine Swim(engine::Ref<JellyFish> self);
};

/// Walks its points in order and round again, `time` seconds a step.
class Crab : public engine::Behaviour<Crab> {
 public:
  float time = 1;
  std::vector<engine::Ref<engine::Transform>> points;
  void Start() override;

 private:
  static engine::Routine Walk(engine::Ref<Crab> self);
};

/// Moves its two eyes together through their lists of world positions, `time` seconds a step.
class Snail : public engine::Behaviour<Snail> {
 public:
  std::vector<engine::Ref<engine::Transform>> eyes;
  float time = 1;
  std::vector<engine::Vec3> leftEyePositions, rightEyePositions;
  void Start() override;

 private:
  static engine::Routine Look(engine::Ref<Snail> self);
};

/// An eye and the points it visits.
struct EyePoint {
  engine::Ref<engine::Transform> target;
  std::vector<engine::Ref<engine::Transform>> points;
};

/// Each eye visits its points from the last to the first, waiting `time` before each step and
/// taking `time` over it.
class StarFishEyesController : public engine::Behaviour<StarFishEyesController> {
 public:
  std::vector<EyePoint> eyesPoints;
  float time = 1;
  void Start() override;

 private:
  static engine::Routine Look(engine::Ref<StarFishEyesController> self, size_t index);
};

/// Eyes that wander toward random targets, and sprites around them sorted above its own sprite.
class eyeController : public engine::Behaviour<eyeController> {
 public:
  std::vector<engine::Ref<engine::Transform>> eyes;
  engine::Vec3 pos{0.0f};  // the wander target
  engine::Ref<engine::Renderer> renderer;
  float t = 0;      // seconds since the last target
  float delta = 2;  // seconds until the next
  void Start() override;
  void Update() override;
  /// Gives every sprite under each eye's grandparent a sorting order above the own renderer's,
  /// one more for each level down.
  void RecalcSorting();

 private:
  void NewTarget();
};

/// Bobs up and down at random and rights itself.
class ShipIdle : public engine::Behaviour<ShipIdle> {
 public:
  void Start() override;
  void StopShip();
  /// Starts a fresh bobbing from where the ship is now (an older one is not stopped).
  void StartShip();

 private:
  engine::RoutineHandle bobbing;
  static engine::Routine Bob(engine::Ref<ShipIdle> self);
};

/// Darts out to `endpos` (local) quickly and comes home slowly, once.
class AnimRobot : public engine::Behaviour<AnimRobot> {
 public:
  engine::Vec3 endpos{0.0f};
  float speed = 1;
  bool end = false;
  engine::Ref<engine::Transform> t;
  void Start() override;

 private:
  static engine::Routine Trip(engine::Ref<AnimRobot> self);
};

}  // namespace kivro
