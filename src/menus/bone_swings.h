// Decorative figures that move their parts back and forth for ever: a part turns between two
// angles, stretches between two sizes or slides between two places, one routine per record.
// The member chosen and its `objectId` say what a record moves; one member also releases birds.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace kivro {

/// One back-and-forth movement of a bone; each tween and each wait lasts `time` seconds.
/// `minAngle` and `maxAngle` are degrees, scale factors or world coordinates by member.
struct AnimParameter {
  engine::Ref<engine::Transform> bone;
  float minAngle = 0;
  float maxAngle = 0;
  float time = 0;
};

/// objectId 0 swings about y, 1 about x; any other value moves nothing.
class CoalaAnim : public engine::Behaviour<CoalaAnim> {
 public:
  std::vector<AnimParameter> animParameters;
  int objectId = 0;
  void Start() override;
  engine::Routine IEAnimation(AnimParameter animParameter);
};

/// objectId 0 swings about z, 1 about x; any other value moves nothing.
class AquaTreesAnim : public engine::Behaviour<AquaTreesAnim> {
 public:
  std::vector<AnimParameter> animParameters;
  int objectId = 0;
  void Start() override;
  engine::Routine IEAnimation(AnimParameter animParameter);
};

/// objectId 0 swings about z; 1 stretches y to `maxAngle`, then to `minAngle`; any other value
/// moves nothing.
class ShapsFoxAnim : public engine::Behaviour<ShapsFoxAnim> {
 public:
  std::vector<AnimParameter> animParameters;
  int objectId = 0;
  void Start() override;
  engine::Routine IEAnimation(AnimParameter animParameter);
};

/// Swings about z.
class BirdAnim : public engine::Behaviour<BirdAnim> {
 public:
  std::vector<AnimParameter> animParameters;
  int objectId = 0;
  void Start() override;
  engine::Routine IEAnimation(AnimParameter animParameter);
};

/// Swings about z and, once a second for each record, releases a copy of the first bird
/// template at its own place; each copy is gone 10 seconds later.
class BirdAnisssm : public engine::Behaviour<BirdAnisssm> {
 public:
  std::vector<AnimParameter> animParameters;
  std::vector<engine::Ref<engine::Transform>> birds;
  int objectId = 0;
  void Start() override;
  engine::Routine IEAnimation(AnimParameter animParameter);
  engine::Routine SpawnBirds();

 private:
  static engine::Routine Spawner(engine::Ref<BirdAnisssm> self);
};

/// objectId 0 to 2 swing about z; 3 scales flat (x and y) to min, then max; 4 moves the bone's
/// world x to min, then max; 5 moves world x to min and max, then world y to half of each.
/// Any other value moves nothing.
class RabbitAnim50 : public engine::Behaviour<RabbitAnim50> {
 public:
  std::vector<AnimParameter> animParameters;
  int objectId = 0;
  void Start() override;
  engine::Routine IEAnimation(AnimParameter animParameter);
};

/// The pizza shop's koala: the same figure with the same records.
namespace Pizza {
using AnimParameter = kivro::AnimParameter;
using CoalaAnim = kivro::CoalaAnim;
}  // namespace Pizza

}  // namespace kivro
