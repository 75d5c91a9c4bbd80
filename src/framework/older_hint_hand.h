// The older hint hand: a hand that plays a scenario of digit commands between an item and its
// place. The controller base's driver (HowToPlayInit) picks the pair and schedules the showings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"

namespace kivro {

/// Lives on the scene object named "Howtoplay". Scenario digits: 0 glide to target1, 1 glide to
/// target2, 2 press, 3 release, 4 two click circles, 5 pulse target1; anything else is skipped.
class HowToPlayController : public engine::Behaviour<HowToPlayController> {
 public:
  engine::Ref<engine::Transform> hand;
  bool inCicle = true;
  engine::Ref<engine::Transform> target1;
  engine::Ref<engine::Transform> target2;
  std::string scenario;
  engine::Vec3 startScale{1.0f};
  bool inAnima = false;
  bool howtosamePos = false;
  bool playOnAwake = false;
  std::function<void()> action;
  bool hideWhenNull = false;
  engine::Ref<engine::Transform> clickPrefab;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::vector<engine::Ref<engine::Transform>> Clickcicles;
  bool isClickDown = false;
  bool ignoreMoving = true;

  /// Starts a demonstration unless one is under way.
  void StartPlay();
  /// Stops every routine and switches the component off.
  void Stop();

  void Start() override;
  void Update() override;

  engine::Routine Show(float speed);
  engine::Routine Cicle(std::string scenario);
  engine::Routine Reader(std::string scenario);
  engine::Routine MoveTo(engine::Ref<engine::Transform> target, float speed);
  engine::Routine Down(float speed);
  engine::Routine Up(float speed);
  engine::Routine Click();
  engine::Routine Scaling(engine::Ref<engine::Transform> target);
  engine::Routine Hide(float speed);

 private:
  void SetHandAlpha(float alpha);
  void DestroyCircles();
};

}  // namespace kivro
