// The same-number game: each level shows a group of numbered items; the child taps two of them.
// Two of the same number pop in a burst of bubbles and the number is spoken; two different ones
// shrink back. The levels are prepared in the scene, the last one holding two pairs.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "framework/controller_base.h"
#include "framework/hint_hand.h"
#include "framework/level_table.h"

namespace Underwater::Game9 {

/// A numeral and the picture that goes with it.
struct NumberSprite {
  engine::SpritePtr number;
  engine::SpritePtr sprite;
};

/// A data table of the numbers category; this game does not read it.
class TableSprites : public engine::Behaviour<TableSprites, kivro::Game9::TableSprite1<NumberSprite>> {};

}  // namespace Underwater::Game9

class SceneController : public engine::Behaviour<SceneController, kivro::SceneControllerBase> {
 public:
  /// A decoration that swims to `starFishPosition` when the scene starts.
  engine::Ref<engine::Transform> starFish;
  engine::Vec3 starFishPosition{0.0f};
  /// One child per level; the items of level k are the children of child 0 of child k. Every
  /// item carries a collider on its own object and is named by its number.
  engine::Ref<engine::Transform> levels;
  /// Burst template, copied at each popped item and removed after `BurstSeconds`.
  engine::Ref<engine::Transform> bubblesPrefabs;
  engine::Ref<kivro::HowToPlayControl> HowToPlay;

  std::vector<engine::Ref<engine::Transform>> objTransforms;  // the items of the current level
  std::vector<engine::Ref<engine::Transform>> zone;           // the selected items, at most two
  int level = 0;                                              // the next level to build
  engine::RoutineHandle waitForCorutine;
  engine::RoutineHandle elementCorutine;

  /// The level on which the first match only pops its pair: it holds two.
  static constexpr int TwoPairLevel = 6;
  static constexpr float StarFishSeconds = 2.5f;
  static constexpr float CheckDelay = 0.1f;
  static constexpr float LevelChangeDelay = 0.5f;
  static constexpr float BurstSeconds = 1.5f;
  static constexpr float SelectedScale = 1.2f;

  /// The instance of the running scene, for test players.
  static inline engine::Ref<SceneController> instance;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void GetLevelStart();
  void SelectIteam(engine::Transform& item);
  void DeselectIteam(engine::Transform& item);
  /// True when the two items carry the same number; then it also plays the appear sound.
  bool ConditionThis(const engine::Transform& a, const engine::Transform& b);

  /// True once the celebration is on.
  bool Ended() const { return ended_; }
  /// True while the level changes and taps select nothing.
  bool Changing() const { return changing_; }

 private:
  void Touch(engine::Vec2 screen);
  void PairCheck();
  void Pop(engine::Transform& item);
  void LevelChange();
  /// The hint hand taps the two items of a pair that are not selected yet.
  void Hint();
  bool HasPartner(const engine::Transform& item) const;
  bool IsItem(const engine::Transform& t) const;
  bool IsSelected(const engine::Transform& t) const;
  /// Each item's own selection animation, so that one item's change never stops another's.
  engine::RoutineHandle& AnimationOf(const engine::Transform& item);

  std::vector<std::pair<engine::Ref<engine::Transform>, engine::RoutineHandle>> animations_;
  bool changing_ = false;
  bool ended_ = false;
};
