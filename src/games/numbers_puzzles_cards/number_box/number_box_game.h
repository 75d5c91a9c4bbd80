// The number-box game: a fox walks along the sea floor; each level shows crates of counted
// treasures, each over a place, and one numeral card. Put on the place of its number, the card
// vanishes and that crate shakes; the shake's end starts the next level.
#pragma once

#include <vector>

#include "games/numbers_puzzles_cards/number_drag/number_drag.h"

namespace Underwater::Game3 {

/// A number and its picture, in the same record and table as the other number drag games.
using NumberSprite = Game5::NumberSprite1;
using TableSprites = Game5::TableSprites;
using DragObject = PlainCard;

/// The items of one level's box, each named with the key of one drop place.
struct Box {
  std::vector<engine::Ref<engine::Transform>> tr;
};

class SceneController : public engine::Behaviour<SceneController, NumberDragFlow> {
 public:
  SceneController();
  std::vector<Box> boxes;  // one per level
  engine::Ref<engine::Transform> foxTransform;

  static constexpr engine::Vec3 FoxStep{-3, 0, 0};
  static constexpr float FoxSpeed = 5;
  static constexpr float CardVanishSpeed = 0.3f;

 protected:
  std::optional<std::vector<NumberCard>> GetSet(int index) override;
  kivro::DraggablePtr MakeDraggable(engine::Ref<engine::Transform> card, engine::Vec3 start) override;
  void OnLevelOpened(engine::Transform* levelObject) override;
  std::vector<engine::Ref<engine::Transform>> DropPlaces(engine::Transform* levelObject) override;
  size_t CardCount(size_t) const override { return 1; }
  void ConditionThisAction(engine::Transform& place, engine::Transform& card) override;
};

}  // namespace Underwater::Game3
