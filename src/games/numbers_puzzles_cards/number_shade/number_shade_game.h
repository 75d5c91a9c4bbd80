// The number-shade game: numeral cards go onto the shades of their numerals, where they take the
// shade's size and join it; the next level comes as soon as the last card has grown into place.
#pragma once

#include "games/numbers_puzzles_cards/number_drag/number_drag.h"

namespace Underwater::Game6 {

/// The game's own record and table, the same as the bubble game's, whose table type the controller
/// reads.
using NumberSprite1 = Game5::NumberSprite1;
using TableSprites = Game5::TableSprites;
using DragObject = PlainCard;

class SceneController : public engine::Behaviour<SceneController, NumberDragFlow> {
 public:
  SceneController();

 protected:
  std::optional<std::vector<NumberCard>> GetSet(int index) override;
  kivro::DraggablePtr MakeDraggable(engine::Ref<engine::Transform> card, engine::Vec3 start) override;
};

}  // namespace Underwater::Game6
