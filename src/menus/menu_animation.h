// The record of one back-and-forth animation of a menu item or a figure's part, the kinds of
// movement it can drive and the interface of a component that turns a record into a routine.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace kivro {

/// What one record moves.
enum class MenuItemAnimType : int {
  LocalMoveX = 0,  // nothing
  LocalMoveY = 1,  // the local y position
  LocalMoveZ = 2,  // nothing
  LocalMove = 3,   // the local position
  RotX = 4,        // the x angle of the world rotation
  RotY = 5,
  RotZ = 6,
  ScaleX = 7,  // the local x scale
  ScaleY = 8,
};

/// One animation between two values; each tween and each wait lasts `time` seconds.
struct AnimParams {
  MenuItemAnimType type = MenuItemAnimType::RotZ;
  engine::Ref<engine::Transform> item;
  float minAngle = 0;  // degrees
  float maxAngle = 0;
  float firstCoordinate = 0;  // local y, or a scale factor
  float secondCoordinate = 0;
  engine::Vec3 firstPoint{0.0f};  // local positions
  engine::Vec3 secondPoint{0.0f};
  float time = 0;
};

/// Makes a new routine, not started, that animates one record.
class IAnimation {
 public:
  virtual ~IAnimation() = default;
  virtual engine::Routine IEAnimation(AnimParams animParams) = 0;
};

}  // namespace kivro
