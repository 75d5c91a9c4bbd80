/*
 * Runs the number-drag flow on one fixed set of places and pictures instead of level objects.
 * GetSet turns table records into cards that carry the picture's name, and OnCardsMade writes that
 * name onto the place and the display with the same index, so that the three share it. A rightly
 * dropped card is then only counted.
 */
#include "games/numbers_puzzles_cards/numeral_pictures/numeral_pictures_game.h"

#include "engine/log.h"
#include "engine/world.h"
#include "shell/animation_controller.h"

namespace Underwater::Game4 {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using kivro::Animation::AnimationController;

SceneController::SceneController() {
  flow.grow = DragFlowSettings::Grow::Cards;
  flow.growScale = 1;
  flow.growInterval = 0.1f;
  flow.growWait = 0.2f;
  flow.startSmall = false;
  flow.levelObjects = false;
  flow.levelPause = LevelPause;
}

std::optional<std::vector<NumberCard>> SceneController::GetSet(int index) {
  const auto* table = object().Get<TableSprites>();
  if (table == nullptr) return std::nullopt;
  const auto set = table->GetSet(index);
  if (!set) return std::nullopt;
  std::vector<NumberCard> cards;
  // The card shows the numeral but takes the picture's name; the picture itself travels along for
  // OnCardsMade to put on display.
  for (const auto& record : *set)
    cards.push_back({record.number, record.sprite ? record.sprite->name : std::string(), record.sprite});
  return cards;
}

kivro::DraggablePtr SceneController::MakeDraggable(Ref<Transform> card, Vec3 start) {
  return Wrap<DragObject>(std::move(card), start);
}

void SceneController::OnCardsMade(const std::vector<NumberCard>& set) {
  // Place k, display k and card k share one key: the picture's name.
  for (size_t k = 0; k < set.size(); ++k) {
    // A set longer than the scene's places or displays leaves its extra records without one.
    if (levelTransfrom && static_cast<int>(k) < levelTransfrom->childCount())
      levelTransfrom->GetChild(static_cast<int>(k)).object().name = set[k].name;
    if (k < spritesTransform.size() && spritesTransform[k]) {
      spritesTransform[k]->sprite = set[k].shown;
      spritesTransform[k]->object().name = set[k].name;
    }
  }
  for (size_t i = 0; i < dragebleObjects.size(); ++i)
    if (world().random.Range(0, 2) == 1)
      AnimationController().MoveTransfromInsted(*dragebleObjects[i], *dragebleObjects[0]);
}

void SceneController::ConditionThisAction(Transform& place, Transform&) {
  RightDrop();
  CountPlaced(place);
}

}  // namespace Underwater::Game4
