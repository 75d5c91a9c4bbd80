// The picture-places game: rocks carry the shades of counted groups; the child puts each picture
// card onto the shade of the same picture, where it takes the shade's size, and the rock shakes.
// A level ends two seconds after its last card.
#pragma once

#include <vector>

#include "games/numbers_puzzles_cards/number_drag/number_drag.h"

namespace Underwater::Game10 {

class TableSprite : public engine::Behaviour<TableSprite, kivro::Game9::TableSprite1<engine::SpritePtr>> {};

class SceneController : public engine::Behaviour<SceneController, NumberDragFlow> {
 public:
  /// A card that takes its place's size as it flies onto it, from a wider reach.
  class DragObject : public PlainCard {
   public:
    template <class... Args>
    explicit DragObject(Args&&... args) : PlainCard(std::forward<Args>(args)...) {
      scaleMove = true;
      gridSize = DropReach;
    }
  };

  SceneController();
  engine::Ref<engine::Transform> LevelsTransform;                 // child k is level object k
  std::vector<engine::Ref<engine::Transform>> plasesPtransfroms;  // the start slots
  engine::Ref<engine::Transform> druagObjectPrefab;               // the card template

  static constexpr float DropReach = 4;
  static constexpr float LevelPause = 2;
  static constexpr float ShakeSeconds = 1;
  static constexpr float ShakeStrength = 0.4f;
  static constexpr int ShakeVibrato = 7;

 protected:
  std::optional<std::vector<NumberCard>> GetSet(int index) override;
  kivro::DraggablePtr MakeDraggable(engine::Ref<engine::Transform> card, engine::Vec3 start) override;
  void OnSceneStart() override;
  /// The last level's object goes off as the celebration comes.
  void OnGameEnd() override;
  /// The previous level object goes off as the next comes on.
  engine::Transform* OpenLevel() override;
  /// Child 0 of every child of the level object.
  std::vector<engine::Ref<engine::Transform>> DropPlaces(engine::Transform* levelObject) override;
  bool ConditionThis(engine::Transform& place, engine::Transform& card) override;
  void ConditionThisAction(engine::Transform& place, engine::Transform& card) override {
    ConditionActionThis(place, card);
  }
  void ConditionActionThis(engine::Transform& place, engine::Transform& card);
  void ClearTable() override { LevelClear(); }
  /// The cards go; the level object stays on until the next build switches it off.
  void LevelClear() { DestroyCards(); }
};

}  // namespace Underwater::Game10
