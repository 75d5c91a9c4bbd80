/*
 * Fits the shared number-drag flow with cards that start small and grow, and gives it a level end
 * of its own. LevelEnd moves the whole group that the given place belongs to and asks for the next
 * level only when that move is done.
 */
#include "games/numbers_puzzles_cards/number_ship/number_ship_game.h"

#include "engine/log.h"
#include "engine/particles.h"
#include "shell/animation_controller.h"

namespace Underwater::Game8 {

SceneController::SceneController() {
  flow.grow = DragFlowSettings::Grow::Cards;
  flow.growScale = 0.6f;
  flow.startSmall = true;
  flow.shuffleSlots = true;
  flow.gridSize = 2;
}

std::optional<std::vector<NumberCard>> SceneController::GetSet(int index) {
  return NumberCards<Game5::TableSprites>(index);
}

kivro::DraggablePtr SceneController::MakeDraggable(engine::Ref<engine::Transform> card, engine::Vec3 start) {
  return Wrap<DragObject>(std::move(card), start);
}

void SceneController::LevelEnd(engine::Transform& place) {
  engine::Transform* group = place.parent();
  // With no group to move there is no move whose end could call NextLevel, so the level advances
  // at once.
  if (group == nullptr) {
    NextLevel();
    return;
  }
  if (auto* trail = group->object().GetInChildren<engine::ParticleSystem>()) {
    trail->rateOverTime = SailEmission;
    if (!trail->isPlaying()) trail->Play();
  }
  // The controller may be gone when the move ends, so the callback checks this reference before it
  // goes on.
  engine::Ref<SceneController> self(this);
  kivro::Animation::AnimationController().MoveTo(*this, engine::Ref<engine::Transform>(group),
                                                 group->position() + SailOffset, SailSpeed, [self] {
                                                   if (self) self->NextLevel();
                                                 });
}

}  // namespace Underwater::Game8
