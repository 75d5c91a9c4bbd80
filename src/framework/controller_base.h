// The base of every game's scene controller: services only (start report, menu number,
// right-answer effect, vibration, spoken names, the shared hint flag and the older hint driver).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "framework/draggable.h"
#include "framework/older_hint_hand.h"

namespace kivro {

/// One mutable flag that closures and callers share by holding the same object.
class RefValue {
 public:
  explicit RefValue(bool value) : showAnsw(value) {}
  bool showAnsw;
  bool Not() const { return !showAnsw; }
  bool Val() const { return showAnsw; }
};

/// A game controller derives from it through `engine::Behaviour<Game, SceneControllerBase>`. Its
/// scene-start step calls `BaseStart` first; its frame step steps its draggables and then calls
/// `BaseUpdate`.
class SceneControllerBase : public engine::Component, public IParticle, public ISpell {
 public:
  SceneControllerBase() = default;
  SceneControllerBase(const SceneControllerBase& other);

  engine::Ref<HowToPlayController> howToPlayController;
  int falseAnswer = 0;
  /// Cleared by the games after a correct action.
  std::shared_ptr<RefValue> showAnsw = std::make_shared<RefValue>(true);
  engine::Ref<engine::Transform> gameParent;
  /// The game's celebration object, switched on when the game is won.
  engine::Ref<engine::Transform> partyScreenTransform;
  bool animStarts = false;
  bool first = true;
  bool howToTimer = true;
  float lastShowHand = 0;
  int menuIndex = 0;
  bool targetDistance = true;
  bool sameTarget = false;
  std::function<void()> firstFunction;
  std::function<void()> howtoplayAction;
  std::vector<engine::Ref<engine::Transform>> place;
  std::vector<engine::Ref<engine::Transform>> placeObjects;
  engine::RoutineHandle waitFor;
  /// Game time of the last frame in which the pointer was held.
  float timeOfLastClick = 0;
  engine::RoutineHandle waitfor1, waitfor2, anim1, anim2, anim3;
  bool skipCicle = false;
  /// Template of the right-answer effect; each copy goes 3 seconds after it is made.
  engine::Ref<engine::Transform> trueAnswParticle;

  /// The right-answer effect at (pos.x, pos.y, -1), in front of the play field, and a buzz.
  void instantiateParticle(engine::Vec3 pos) override;
  /// Right-answer effects shown since the count was last cleared (read by test players).
  static inline int rightMoves = 0;
  void SpellSprite(const std::string& name) override;

  /// The older hint driver's answer to a wrong move: every third one re-arms the hand.
  void FalseAnswer(std::vector<engine::Ref<engine::Transform>> answerObjects,
                   std::vector<engine::Ref<engine::Transform>> answerPlases, DragebleObject::ConditionTo ConditionThis,
                   float wait);

  void Start() override;
  void Update() override { BaseUpdate(); }
  void OnDestroy() override;

 protected:
  void BaseStart();
  /// The base's frame step: records when the pointer is held.
  void BaseUpdate();
  int GetMenuIndex() const;
  void Vibrate();

  /// Chooses the pair to demonstrate and schedules the older hand's showings.
  void HowToPlayInit(std::vector<engine::Ref<engine::Transform>> answerObjects,
                     std::vector<engine::Ref<engine::Transform>> answerPlases,
                     DragebleObject::ConditionTo ConditionThis, float wait);
  void FindRightAnswer1();
  void FindRightAnswer(const std::vector<engine::Ref<engine::Transform>>& answerObjects,
                       const std::vector<engine::Ref<engine::Transform>>& answerPlases,
                       const DragebleObject::ConditionTo& ConditionThis);
  void StopHand();

 private:
  void FirstShowing();
  void Rearm();
  void CycleStep();
  /// Runs `step` after `seconds` of real time (at the next frame in no-timer mode).
  engine::RoutineHandle After(float seconds, std::function<void()> step);
  float Now() const;

  DragebleObject::ConditionTo conditionThis_;
  float wait_ = 5;
};

}  // namespace kivro
