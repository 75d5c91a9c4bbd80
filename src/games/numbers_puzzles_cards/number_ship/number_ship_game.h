// The ship-building game: numeral cards go onto the portholes of their number, where they take the
// porthole's size and join the submarine; the full submarine sails away and the next one comes.
#pragma once

#include "games/numbers_puzzles_cards/number_drag/number_drag.h"

namespace Underwater::Game8 {

/// The game's own record and table, the same as the bubble game's, whose table type the controller
/// reads.
using NumberSprite1 = Game5::NumberSprite1;
using TableSprites = Game5::TableSprites;
using DragObject = PlainCard;

class SceneController : public engine::Behaviour<SceneController, NumberDragFlow> {
 public:
  SceneController();
  static constexpr engine::Vec3 SailOffset{-30, 0, 0};
  static constexpr float SailSpeed = 9;
  static constexpr float SailEmission = 30;  // bubbles a second behind the sailing group

 protected:
  std::optional<std::vector<NumberCard>> GetSet(int index) override;
  kivro::DraggablePtr MakeDraggable(engine::Ref<engine::Transform> card, engine::Vec3 start) override;
  void LevelEnd(engine::Transform& place) override;
};

}  // namespace Underwater::Game8
