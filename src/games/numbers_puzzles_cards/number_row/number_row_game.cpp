/*
 * Plays levels in which the gaps of a row grow in and each card hangs on its start slot. A right
 * drop frees the card from its slot, shrinks and destroys it, and switches on the gap's first
 * child in its stead, while the emptied slot shrinks and sinks. The sinking of the last slot
 * brings the next level, and OnLevelOpened then puts the slots back where OnSceneStart found them.
 */
#include "games/numbers_puzzles_cards/number_row/number_row_game.h"

#include "engine/log.h"
#include "engine/world.h"
#include "shell/animation_controller.h"

namespace Underwater::Game2 {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using kivro::Animation::AnimationController;

constexpr float CardSpeed = 5;
constexpr float SmallScale = 0.01f;

}  // namespace

SceneController::SceneController() {
  // The gaps grow from the 0.01 set in DropPlaces to scale 1; the cards are made at full size.
  flow.grow = DragFlowSettings::Grow::Places;
  flow.growScale = 1;
  flow.growInterval = 0.1f;
  flow.growWait = 0.1f;
  flow.startSmall = false;
  flow.shuffleSlots = true;
}

std::optional<std::vector<NumberCard>> SceneController::GetSet(int index) { return NumberCards<TableSprites>(index); }

kivro::DraggablePtr SceneController::MakeDraggable(Ref<Transform> card, Vec3 start) {
  return Wrap<DragObject>(std::move(card), start);
}

void SceneController::OnSceneStart() {
  if (!levelTransfrom || levelTransfrom->childCount() == 0) return;
  const int count = levelTransfrom->GetChild(0).childCount();
  // Taken before any card is played, since right drops later move the slots away from these
  // positions.
  for (int i = 0; i < count && static_cast<size_t>(i) < plasesTransforms.size(); ++i)
    placePositions.push_back(plasesTransforms[static_cast<size_t>(i)]->position());
}

void SceneController::OnLevelOpened(Transform*) {
  for (size_t i = 0; i < placePositions.size() && i < plasesTransforms.size(); ++i) {
    // Undoes the sinking and shrinking of the last level. It must happen before MakeCard, which
    // places each card by its slot.
    plasesTransforms[i]->SetPosition(placePositions[i]);
    plasesTransforms[i]->localScale = Vec3(1.0f);
  }
}

std::vector<Ref<Transform>> SceneController::DropPlaces(Transform* levelObject) {
  std::vector<Ref<Transform>> places;
  if (levelObject == nullptr || levelObject->childCount() == 0 || levelTransfrom->childCount() == 0) return places;
  // As many gaps as the first level object has children.
  const int gaps = levelTransfrom->GetChild(0).childCount();
  Transform& holder = levelObject->GetChild(0);
  for (int i = 0; i < gaps && i < holder.childCount(); ++i) {
    Transform& gap = holder.GetChild(i);
    gap.localScale = Vec3(SmallScale);
    places.emplace_back(&gap);
  }
  return places;
}

Transform& SceneController::MakeCard(size_t k, const NumberCard& card) {
  Transform& t = NumberDragFlow::MakeCard(k, card);
  // The parent is how ConditionThisAction later finds the slot that the card came from.
  t.SetParent(plasesTransforms[k].Get(), true);
  return t;
}

bool SceneController::ConditionThis(Transform& place, Transform& card) {
  if (place.childCount() == 0) return false;
  // The key is on the gap's first child, not on the gap itself; a gap with no child takes no card.
  const std::string& key = place.GetChild(0).object().name;
  engine::log::Debug("{}=={}", key, card.object().name);
  return key == card.object().name;
}

void SceneController::ConditionThisAction(Transform& place, Transform& card) {
  // Counted at the drop, not at the end of the tween, so that `last` is settled for this card
  // straight away.
  number -= 1;
  Ref<Transform> holder(card.parent());
  // The slot is read first, then the card is detached, or it would shrink and sink along with its
  // slot.
  card.SetParent(nullptr, true);
  const bool last = number <= 0;
  Ref<SceneController> self(this);
  Ref<Transform> c(&card), gap(&place);
  AnimationController().ScaleMove(*this, c, drugObjPrefab->localScale * CardShrink, CardSpeed, [c, gap] {
    if (gap && gap->childCount() > 0) gap->GetChild(0).object().SetActive(true);
    if (c) engine::World::Current().Destroy(c->object());
  });
  if (holder) {
    AnimationController().ScaleMove(*this, holder, Vec3(0.0f), SlotShrinkSpeed);
    AnimationController().MoveTo(*this, holder, holder->position() + SinkOffset, SinkSpeed, [self, last] {
      // Two slots can be sinking at once, and both may finish when `number` is 0. `last` is true
      // only for the final card, so the earlier slot does not start a level too.
      if (self && last && self->number <= 0) self->NextLevel();
    });
  } else if (last) {
    NextLevel();
  }
  RightDrop();
}

}  // namespace Underwater::Game2
