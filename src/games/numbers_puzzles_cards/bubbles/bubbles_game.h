// The bubble game: a numeral at the top names the number to find; bubbles with numerals rise from
// the sea floor, one every two seconds, in one of three lanes. A tap on a bubble of the shown
// number pops it and says the number; another bubble is pushed aside and the numeral blushes.
// Seven numbers are asked three times each, then the celebration.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "framework/controller_base.h"
#include "framework/draggable.h"
#include "framework/hint_hand.h"
#include "games/numbers_puzzles_cards/number_drag/number_drag.h"

namespace Underwater::Game5 {

/// The game's draggable, which the bubble game itself makes none of.
class DragObject : public kivro::DragebleObject {
 public:
  template <class... Args>
  explicit DragObject(Args&&... args) : kivro::DragebleObject(std::forward<Args>(args)...) {
    spellNameFindType = kivro::SpellNameFindType::byTransformName;
  }
};

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase> {
 public:
  engine::Ref<kivro::HowToPlayControl> HowToPlay;
  /// The bubble: a collider on itself and child 0 with the renderer of its numeral.
  engine::Ref<engine::Transform> drugObjPrefab;
  std::vector<int> numbers;                                     // still to find; the first is the target
  std::vector<engine::SpritePtr> numberSprites;                 // numerals on the bubbles, n at n - 1
  std::vector<engine::SpritePtr> numberSpritesPlase1;           // numerals of the display, n at n - 1
  engine::Ref<engine::SpriteRenderer> numberSprite;             // the display at the top
  engine::Ref<engine::Transform> bubblePrefab;                  // the burst, removed after `BurstSeconds`
  std::vector<engine::Ref<engine::Transform>> dragebleObjects;  // the bubbles rising now
  std::vector<engine::Ref<engine::Object>> Hiden_bubbles;       // finished bubbles for reuse
  std::vector<int> inNumbers;                                   // the numbers of the rising bubbles
  std::vector<float> positionsOfBubbles;                        // lane offsets; entry 0 is the launch gate

  static constexpr int Targets = 7;
  static constexpr int TimesEach = 3;
  static constexpr int HighestNumber = 8;
  static constexpr float WaveSeconds = 2;
  static constexpr float RiseSpeed = 2;
  static constexpr float RiseHeight = 18;
  static constexpr engine::Vec3 LaunchAt{-5, -9, 0};
  static constexpr float BubbleScale = 0.8f;
  static constexpr float BurstSeconds = 2;
  /// The instance of the running scene, for test players.
  static inline engine::Ref<SceneController> instance;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void GetLevelStart(float wait, int startPos);
  void SetNumber();
  void ConditionThis(engine::Transform& bubble);
  void HowToPlayInit(bool place);
  void BubbleSpawn(engine::Vec3 pos);
  void exploidallbubbles();
  static engine::Routine cicle(engine::Ref<SceneController> self);

  /// The target now, -1 before the first.
  int Target() const { return number; }
  bool Ended() const { return ended_; }

 private:
  bool Rising(const engine::Transform& t) const;
  void Rise(engine::Ref<engine::Transform> bubble, int d);
  void Blush();

  int number = -1;
  int nambersCount = 0;
  int randd = 0;
  bool notMont = false;
  bool ended_ = false;
  engine::RoutineHandle cicleCor, shakeCor;
  /// The push aside of a wrongly tapped bubble, and that bubble: a push ends with the bubble's
  /// rise, so that it cannot carry the bubble on once it is reused from the bottom.
  engine::RoutineHandle pushCor_;
  engine::Ref<engine::Transform> pushed_;
};

}  // namespace Underwater::Game5
