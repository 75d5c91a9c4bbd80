// Decorations that keep menu icons and their scenes alive: parts that swing, bob, stretch or
// slide back and forth between two values, stars that swell in pairs, a light that grows and
// shrinks, and hearts whose colours chase along a row. Each starts by itself with its object.
#pragma once

#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "menus/menu_animation.h"

namespace kivro {

/// Runs each of its records back and forth from its start on: the parts of a menu icon. The
/// records live in the component (a template copy points them at its own parts), and each
/// routine reads its record afresh at every leg.
class ColorsMenuItemAnim : public engine::Behaviour<ColorsMenuItemAnim>, public IAnimation {
 public:
  std::vector<AnimParams> animParams;
  void Start() override;
  engine::Routine IEAnimation(AnimParams animParams) override;
};

/// The same for the body parts of a figure, which do not slide (LocalMove idles).
class BodyPartAnimationController : public engine::Behaviour<BodyPartAnimationController>, public IAnimation {
 public:
  std::vector<AnimParams> animParams;
  void Start() override;
  engine::Routine IEAnimation(AnimParams animParams) override;
};

/// Eight stars swelling and shrinking in four pairs, hopping to new places when they vanish.
class RobotStars : public engine::Behaviour<RobotStars> {
 public:
  float speedStarScale = 1;
  std::vector<engine::Ref<engine::Transform>> star;  // eight
  bool scalMax = false, scalMax1 = false, scalMax2 = false, scalMax3 = false;
  void Start() override;
  /// One frame of the stars, as the routine runs it.
  void Step(float dt);

 private:
  static engine::Routine Run(engine::Ref<RobotStars> self);
};

/// RobotStars' twin (its list of points is read by nothing).
using RobotStar = RobotStars;

/// A light that grows by 0.05 every 0.1 s to 0.6 and shrinks back to 0.1.
class PizzaLights : public engine::Behaviour<PizzaLights> {
 public:
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<engine::Object> p;
  bool scaleMax = false;
  void Start() override;
  void startLightsScale();

 private:
  static engine::Routine LightsScale1(engine::Ref<PizzaLights> self);
};

/// Hearts (its children) whose colours move along the row one heart per step.
class IceCreamStore : public engine::Behaviour<IceCreamStore> {
 public:
  float changeColorInterval = 0.5f;
  std::vector<engine::Color> colors;
  std::vector<engine::Ref<engine::SpriteRenderer>> hearts;
  void Start() override;

 private:
  static engine::Routine Chase(engine::Ref<IceCreamStore> self);
};

}  // namespace kivro
