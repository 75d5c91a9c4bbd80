/*
 * Feeds the number-drag flow from the scene's own level objects and matches cards to places by
 * name. OnSceneStart hands the scene's references to the flow, OpenLevel swaps the level objects,
 * and DropPlaces collects the targets inside the new one. A right drop joins the card to its
 * place, shakes the group around it and counts the place.
 */
#include "games/numbers_puzzles_cards/picture_places/picture_places_game.h"

#include "engine/log.h"
#include "engine/world.h"
#include "shell/animation_controller.h"

namespace Underwater::Game10 {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using kivro::Animation::AnimationController;

SceneController::SceneController() {
  flow.grow = DragFlowSettings::Grow::Cards;
  flow.growScale = 1.3f;
  flow.growInterval = 0.1f;
  flow.growWait = 0.2f;
  flow.startSmall = true;
  flow.baseStep = false;
  flow.levelPause = LevelPause;
}

void SceneController::OnSceneStart() {
  levelTransfrom = LevelsTransform;
  plasesTransforms = plasesPtransfroms;
  drugObjPrefab = druagObjectPrefab;
}

std::optional<std::vector<NumberCard>> SceneController::GetSet(int index) {
  // The game ends when its level objects run out, whatever the table holds.
  if (!LevelsTransform || index >= LevelsTransform->childCount()) return std::nullopt;
  const auto* table = object().Get<TableSprite>();
  if (table == nullptr) return std::nullopt;
  const auto set = table->GetSet(index);
  if (!set) return std::nullopt;
  std::vector<NumberCard> cards;
  for (const auto& sprite : *set) cards.push_back({sprite, sprite ? sprite->name : std::string()});
  return cards;
}

kivro::DraggablePtr SceneController::MakeDraggable(Ref<Transform> card, Vec3 start) {
  return Wrap<DragObject>(std::move(card), start);
}

void SceneController::OnGameEnd() {
  // Acts with level already past the last child: with 5 level objects and level 5, child 4 goes
  // off.
  if (LevelsTransform && level >= LevelsTransform->childCount() && level > 0)
    LevelsTransform->GetChild(level - 1).object().SetActive(false);
}

Transform* SceneController::OpenLevel() {
  // Level 0 has no predecessor; at level 2, child 1 goes off before the base opens the next.
  if (LevelsTransform && level != 0 && level < LevelsTransform->childCount())
    LevelsTransform->GetChild(level - 1).object().SetActive(false);
  return NumberDragFlow::OpenLevel();
}

std::vector<Ref<Transform>> SceneController::DropPlaces(Transform* levelObject) {
  std::vector<Ref<Transform>> places;
  if (levelObject == nullptr) return places;
  for (int i = 0; i < levelObject->childCount(); ++i) {
    Transform& group = levelObject->GetChild(i);
    // Empty groups are passed over, so the index of a place can differ from that of its group.
    if (group.childCount() > 0) places.emplace_back(&group.GetChild(0));
  }
  return places;
}

bool SceneController::ConditionThis(Transform& place, Transform& card) {
  engine::log::Debug("{}=={}", place.object().name, card.object().name);
  return place.object().name == card.object().name;
}

void SceneController::ConditionActionThis(Transform& place, Transform& card) {
  RightDrop();
  card.SetParent(&place, true);
  // The card hangs under the place by now, so the shake of the group carries it along.
  if (Transform* group = place.parent())
    AnimationController().ShakePos(*this, Ref<Transform>(group), ShakeSeconds, ShakeStrength, ShakeVibrato, 0, false,
                                   false);
  CountPlaced(place);
}

}  // namespace Underwater::Game10
