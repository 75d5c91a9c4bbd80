// The park's own scene parts: the train that rolls under physics and stops on command, the driver
// who leans with the tilt of his car, and the carousel seat that swings while it is occupied.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/physics.h"
#include "engine/routine.h"
#include "menus/menu_animation.h"

namespace Colors::Park {

/// On a train car with a 2D rigid body: pushes it right on every physics step while the bodies
/// are dynamic.
class TrainPark : public engine::Behaviour<TrainPark> {
 public:
  /// The bodies of the whole train, frozen by StopTrain.
  std::vector<engine::Ref<engine::Rigidbody2D>> rigidbodys;
  /// Newtons along the world's right axis.
  static constexpr float Push = 40;

  void Start() override;
  void FixedUpdate() override;
  /// Makes every body of the train static.
  void StopTrain();

 private:
  engine::Ref<engine::Rigidbody2D> rigidbody;
};

/// Three poses, each Euler angles in degrees.
struct Point {
  engine::Vec3 back{0.0f};
  engine::Vec3 centre{0.0f};
  engine::Vec3 forward{0.0f};
};

/// On the first child of a train car: the part `target` leans forward when the car's nose rises,
/// back when it falls, and settles upright once the train has stopped (`finish`).
class TrainDriverAnimation : public engine::Behaviour<TrainDriverAnimation> {
 public:
  Point point;
  engine::Ref<engine::Transform> target;
  float speed = 5;
  bool finish = false;

  void Update() override;
};

/// On a carousel seat: swings between two values while it is occupied and comes back to rest.
class CarouselAnimation : public engine::Behaviour<CarouselAnimation>, public kivro::IAnimation {
 public:
  kivro::AnimParams animParams;
  /// The rest value of the swung coordinate or angle.
  float defaultValue = 0;
  engine::RoutineHandle co;
  /// Real seconds that the swing goes on after stopAnimation.
  static constexpr float StopDelay = 0.3f;

  void startAnimation();
  void stopAnimation();
  engine::Routine IEAnimation(kivro::AnimParams animParams) override;

 private:
  engine::Routine goToDefaultState(kivro::AnimParams params, float rest);
};

}  // namespace Colors::Park
