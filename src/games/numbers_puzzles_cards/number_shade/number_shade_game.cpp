/*
 * Sets the inherited drag flow to neither grow its cards nor start them small, and supplies it
 * with card sets from the Game5 table, each card wrapped as a PlainCard.
 */
#include "games/numbers_puzzles_cards/number_shade/number_shade_game.h"

namespace Underwater::Game6 {

SceneController::SceneController() {
  flow.grow = DragFlowSettings::Grow::None;
  flow.startSmall = false;
  flow.soundPerCard = true;
}

std::optional<std::vector<NumberCard>> SceneController::GetSet(int index) {
  return NumberCards<Game5::TableSprites>(index);
}

kivro::DraggablePtr SceneController::MakeDraggable(engine::Ref<engine::Transform> card, engine::Vec3 start) {
  return Wrap<DragObject>(std::move(card), start);
}

}  // namespace Underwater::Game6
