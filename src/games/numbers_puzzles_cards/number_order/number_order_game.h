// The ordering game: cards of counted groups go onto the numbers of a row in order, taking each
// place's size; the start slots are laid out in one of three orders per level, and the next level
// comes a second after the last card has grown into place.
#pragma once

#include "games/numbers_puzzles_cards/number_drag/number_drag.h"

namespace Underwater::Game7 {

/// The game's own record and table, the same as the bubble game's, whose table type the controller
/// reads.
using NumberSprite1 = Game5::NumberSprite1;
using TableSprites = Game5::TableSprites;
using DragObject = PlainCard;

class SceneController : public engine::Behaviour<SceneController, NumberDragFlow> {
 public:
  SceneController();
  /// Each level takes its start slots from its level object's second child, laid out in one of
  /// three orders.
  bool innerPlases = false;

  static constexpr float SlotY = -3;
  static constexpr float LevelPause = 1;

 protected:
  std::optional<std::vector<NumberCard>> GetSet(int index) override;
  kivro::DraggablePtr MakeDraggable(engine::Ref<engine::Transform> card, engine::Vec3 start) override;
  void OnLevelOpened(engine::Transform* levelObject) override;
};

}  // namespace Underwater::Game7
