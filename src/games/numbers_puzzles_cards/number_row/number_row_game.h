// The number-row game: a row of numbers has two gaps; the child drags the two numeral cards, each
// from its shell, into the gap of its number, where the gap's own number appears and the shell sinks.
#pragma once

#include <vector>

#include "games/numbers_puzzles_cards/number_drag/number_drag.h"

namespace Underwater::Game2 {

/// A number and its picture, in the same record and table as the other number drag games.
using NumberSprite = Game5::NumberSprite1;
using TableSprites = Game5::TableSprites;
using DragObject = PlainCard;

class SceneController : public engine::Behaviour<SceneController, NumberDragFlow> {
 public:
  SceneController();
  /// Where each start slot stands, read at the scene start: a slot sinks with its card's drop.
  std::vector<engine::Vec3> placePositions;

  static constexpr int CardsPerLevel = 2;
  static constexpr float CardShrink = 0.3f;
  static constexpr engine::Vec3 SinkOffset{0, -8, 0};
  static constexpr float SinkSpeed = 5;
  static constexpr float SlotShrinkSpeed = 4;

 protected:
  std::optional<std::vector<NumberCard>> GetSet(int index) override;
  kivro::DraggablePtr MakeDraggable(engine::Ref<engine::Transform> card, engine::Vec3 start) override;
  void OnSceneStart() override;
  void OnLevelOpened(engine::Transform* levelObject) override;
  std::vector<engine::Ref<engine::Transform>> DropPlaces(engine::Transform* levelObject) override;
  size_t CardCount(size_t) const override { return CardsPerLevel; }
  engine::Transform& MakeCard(size_t k, const NumberCard& card) override;
  /// The gap's hidden number (its first child) carries the key.
  bool ConditionThis(engine::Transform& place, engine::Transform& card) override;
  void ConditionThisAction(engine::Transform& place, engine::Transform& card) override;
};

}  // namespace Underwater::Game2
