/*
 * Runs a level from its set of records to its tear-down, with virtual steps that a game can
 * replace. GetLevelStart reads the set, opens the level object, collects the places, makes the
 * cards and starts the grow-in and the hint. A card dropped on its place reaches
 * ConditionThisAction, whose tween ends in CountPlaced; the last card leads through LevelEnd to
 * NextLevel, which clears the table and calls GetLevelStart again. `level` moves on at the end of
 * a build, so during play the level on show is level - 1.
 */
#include "games/numbers_puzzles_cards/number_drag/number_drag.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace Underwater {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using kivro::Animation::AnimationController;
using kivro::Animation::SortingType;

constexpr float GrowSpeed = 5;
constexpr float JoinSpeed = 5;
constexpr float SmallScale = 0.01f;

}  // namespace

// OnSceneStart must come before the first build, because a game may record there what its level
// steps read, such as the slots' first positions.
void NumberDragFlow::Start() {
  current = this;
  OnSceneStart();
  GetLevelStart();
  BaseStart();
}

void NumberDragFlow::OnDestroy() {
  // Cleared only if it still points here, so a flow that has since taken over as the current one
  // is left alone.
  if (current.Get() == this) current = nullptr;
  SceneControllerBase::OnDestroy();
}

void NumberDragFlow::Update() {
  kivro::StepDraggables(dragebleObjects);
  if (flow.baseStep) BaseUpdate();
}

Transform* NumberDragFlow::OpenLevel() {
  // Null means a level without an object of its own; DropPlaces then finds no places unless the
  // holder's children serve every level.
  if (!flow.levelObjects || !levelTransfrom || level >= levelTransfrom->childCount()) return nullptr;
  Transform& levelObject = levelTransfrom->GetChild(level);
  levelObject.object().SetActive(true);
  return &levelObject;
}

std::vector<Ref<Transform>> NumberDragFlow::DropPlaces(Transform* levelObject) {
  std::vector<Ref<Transform>> places;
  if (!flow.levelObjects) {
    if (levelTransfrom)
      for (int i = 0; i < levelTransfrom->childCount(); ++i) places.emplace_back(&levelTransfrom->GetChild(i));
    return places;
  }
  if (levelObject == nullptr || levelObject->childCount() == 0) return places;
  Transform& holder = levelObject->GetChild(0);
  for (int i = 0; i < holder.childCount(); ++i) places.emplace_back(&holder.GetChild(i));
  return places;
}

Transform& NumberDragFlow::MakeCard(size_t k, const NumberCard& card) {
  const Transform& slot = *plasesTransforms[k];
  engine::Object& copy = world().Instantiate(drugObjPrefab->object(), slot.position(), engine::Quat{1, 0, 0, 0});
  // The name is the card's key: ConditionThis compares it with the place's name.
  copy.name = card.name;
  if (auto* r = copy.Get<engine::SpriteRenderer>()) r->sprite = card.sprite;
  if (flow.startSmall) copy.transform().localScale = drugObjPrefab->localScale * SmallScale;
  return copy.transform();
}

void NumberDragFlow::GetLevelStart() {
  if (ended_) return;
  const std::optional<std::vector<NumberCard>> set = GetSet(level);
  if (!set) {
    engine::log::Debug("Game end");
    EndGame();
    return;
  }
  // The order matters: OnLevelOpened may move or replace the start slots and DropPlaces may
  // rearrange the places, and both must be done before cards are made at the slots.
  Transform* levelObject = OpenLevel();
  OnLevelOpened(levelObject);
  // The list is emptied and refilled, not replaced, because the cards made by Wrap are given this
  // same shared list.
  placeObjects->clear();
  placeTransforms_ = DropPlaces(levelObject);
  for (const auto& p : placeTransforms_) placeObjects->push_back(std::make_shared<kivro::PlaceObject>(p));
  number = static_cast<int>(set->size());
  // Has to precede MakeCard, which reads the position of slot k for card k.
  if (flow.shuffleSlots) kivro::CoinTossSwaps(plasesTransforms, 0);

  Ref<NumberDragFlow> self(this);
  // Keeps k inside both the set and the start slots: 5 records with 4 slots give k from 0 to 3.
  const size_t count = std::min({CardCount(set->size()), set->size(), plasesTransforms.size()});
  for (size_t k = 0; k < count; ++k) {
    Transform& card = MakeCard(k, (*set)[k]);
    auto draggable = MakeDraggable(Ref<Transform>(&card), card.position());
    if (flow.gridSize > 0) draggable->gridSize = flow.gridSize;
    dragebleObjects.push_back(draggable);
    if (flow.soundPerCard) kivro::PlayEffect(kivro::Effect::Appear);
  }
  OnCardsMade(*set);

  // For cards growScale multiplies the template's scale, while for places it is the final scale
  // itself: with a template of 0.5 and growScale 1, cards end at 0.5 and places at 1.
  const Vec3 full = drugObjPrefab ? drugObjPrefab->localScale : Vec3(1.0f);
  const SortingType order = flow.growByX ? SortingType::byX : SortingType::none;
  if (flow.grow == DragFlowSettings::Grow::Cards) {
    std::vector<Ref<Transform>> cards;
    for (const auto& d : dragebleObjects) cards.push_back(d->transform);
    AnimationController().ArrayScaleAnimation(cards, order, *this, full * flow.growScale, GrowSpeed, false,
                                              flow.growInterval, flow.growWait, kivro::Effect::Appear);
  } else if (flow.grow == DragFlowSettings::Grow::Places) {
    std::vector<Ref<Transform>> places = placeTransforms_;
    AnimationController().ArrayScaleAnimation(places, order, *this, Vec3(flow.growScale), GrowSpeed, false,
                                              flow.growInterval, flow.growWait, kivro::Effect::Appear);
  }
  // From here to the next build `level` is one ahead; ClearTable subtracts 1 to find the object to
  // switch off.
  level += 1;
  Hint();
}

void NumberDragFlow::Hint() {
  if (!HowToPlay) return;
  std::vector<kivro::PlacePtr> starts;
  for (const auto& d : dragebleObjects) starts.push_back(std::make_shared<kivro::PlaceObject>(d->transform));
  Ref<NumberDragFlow> self(this);
  // The hint pairs a start (a card) with an end (a place), but ConditionThis takes the place
  // first, so the arguments are turned round.
  std::function<bool(kivro::IPlaceObject&, kivro::IPlaceObject&)> pair = [self](kivro::IPlaceObject& s,
                                                                                kivro::IPlaceObject& e) {
    return self && s.Transform() && e.Transform() && self->ConditionThis(*e.Transform(), *s.Transform());
  };
  const float distance = flow.hintDistance;
  std::function<bool(kivro::IPlaceObject&, kivro::IPlaceObject&)> open = [distance](kivro::IPlaceObject& s,
                                                                                    kivro::IPlaceObject& e) {
    return glm::distance(s.Transform()->position(), e.Transform()->position()) > distance;
  };
  HowToPlay->Setup(starts, *placeObjects, pair, open, flow.hintRemove, kivro::HintIdleSeconds, kivro::ShowType::Moving,
                   true);
}

bool NumberDragFlow::ConditionThis(Transform& place, Transform& card) {
  engine::log::Debug("{}", place.object().name);
  // An exact match of text: a card made from number 3 is named "3" and fits a place named "3", not
  // "03".
  return place.object().name == card.object().name;
}

void NumberDragFlow::RightDrop() {
  showAnsw->showAnsw = false;
  kivro::PlayEffect(kivro::Effect::Right);
}

void NumberDragFlow::ConditionThisAction(Transform& place, Transform& card) {
  RightDrop();
  Ref<NumberDragFlow> self(this);
  Ref<Transform> c(&card), p(&place);
  // Counting waits for the end of the tween, so the tear-down does not empty the card list while
  // Update is stepping through it. If the card or place has gone by then, nothing is counted.
  AnimationController().ScaleMove(*this, c, place.localScale, JoinSpeed, [self, c, p] {
    if (!self || !c || !p) return;
    c->SetParent(p->parent(), true);
    self->CountPlaced(*p);
  });
}

void NumberDragFlow::CountPlaced(Transform& place) {
  number -= 1;
  if (number <= 0) LevelEnd(place);
}

void NumberDragFlow::LevelEnd(Transform&) {
  if (flow.levelPause <= 0) {
    NextLevel();
    return;
  }
  Ref<NumberDragFlow> self(this);
  AnimationController().WaitFor(
      *this,
      [self] {
        if (self) self->NextLevel();
      },
      flow.levelPause);
}

void NumberDragFlow::NextLevel() {
  // Must run before GetLevelStart, which raises `level` and fills the place and card lists anew.
  ClearTable();
  GetLevelStart();
}

void NumberDragFlow::ClearTable() {
  // Before the first build `level` is 0 and there is no object to switch off. After level 0 is
  // built, `level` is 1 and child 0 goes off.
  if (flow.levelObjects && level != 0 && levelTransfrom && level - 1 < levelTransfrom->childCount())
    levelTransfrom->GetChild(level - 1).object().SetActive(false);
  placeObjects->clear();
  DestroyCards();
}

void NumberDragFlow::DestroyCards() {
  // A card's object may already be gone, as when a game destroys it on a right drop, so the
  // transform is tested first.
  for (const auto& d : dragebleObjects)
    if (d->transform) world().Destroy(d->transform->object());
  dragebleObjects.clear();
}

void NumberDragFlow::EndGame() {
  if (ended_) return;
  // Set before OnGameEnd, so a call back into EndGame or GetLevelStart from there returns at once.
  ended_ = true;
  OnGameEnd();
  if (partyScreenTransform) partyScreenTransform->object().SetActive(true);
}

}  // namespace Underwater
