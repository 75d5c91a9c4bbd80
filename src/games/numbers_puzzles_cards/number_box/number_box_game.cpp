/*
 * Sets up the shared drag flow for levels with a single card, and moves drop places about together
 * with their crates as each level is built. A right drop starts a chain of tweens: the crate of
 * the place jumps while the card shrinks away, then the card is destroyed and counted off, then
 * the crate shakes. The next level is asked for only at the end of that chain, so the crates stay
 * on show until the shake is over.
 */
#include "games/numbers_puzzles_cards/number_box/number_box_game.h"

#include "engine/log.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "shell/animation_controller.h"

namespace Underwater::Game3 {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using kivro::Animation::AnimationController;

constexpr float JumpSeconds = 0.2f;
constexpr float JumpStrength = 1;
constexpr int JumpVibrato = 10;
constexpr float JumpRandomness = 90;
constexpr float ShakeSeconds = 0.5f;
constexpr float ShakeDegrees = 20;
constexpr int ShakeVibrato = 10;
constexpr float ShakeRandomness = 50;

}  // namespace

SceneController::SceneController() {
  flow.grow = DragFlowSettings::Grow::Cards;
  flow.growByX = false;
  flow.growScale = 1;
  flow.growInterval = 0;
  flow.growWait = 0.1f;
  // Goes with Grow::Cards: the card is made at 0.01 of the template's size and the grow-in brings
  // it to full size.
  flow.startSmall = true;
  flow.hintDistance = 0.1f;
  flow.hintRemove = kivro::RemoveType::CompareCondition;
}

std::optional<std::vector<NumberCard>> SceneController::GetSet(int index) { return NumberCards<TableSprites>(index); }

kivro::DraggablePtr SceneController::MakeDraggable(Ref<Transform> card, Vec3 start) {
  return Wrap<DragObject>(std::move(card), start);
}

void SceneController::OnLevelOpened(Transform*) {
  // The step is measured from where the fox is at this moment, so the steps add up over the
  // levels. A scene without a fox skips it.
  if (foxTransform) AnimationController().MoveTo(*this, foxTransform, foxTransform->position() + FoxStep, FoxSpeed);
}

std::vector<Ref<Transform>> SceneController::DropPlaces(Transform* levelObject) {
  std::vector<Ref<Transform>> places = NumberDragFlow::DropPlaces(levelObject);
  // Each place changes places with the first at random, and its crate (the level object's child
  // i + 1 for place i) goes with it.
  for (size_t i = 0; i < places.size(); ++i) {
    // The draw is 0 or 1, so about half of the places are swapped.
    if (world().random.Range(0, 2) != 0) continue;
    engine::log::Debug("Chagen:{}", i);
    AnimationController().MoveTransfromInsted(places[0], places[i]);
    // Child 0 of the level object holds the places, so crates start at child 1. For i = 2, places
    // 0 and 2 change over and so do children 1 and 3.
    const int a = 1, b = static_cast<int>(i) + 1;
    if (b < levelObject->childCount())
      AnimationController().MoveTransfromInsted(Ref<Transform>(&levelObject->GetChild(a)),
                                                Ref<Transform>(&levelObject->GetChild(b)));
  }
  return places;
}

void SceneController::ConditionThisAction(Transform& place, Transform& card) {
  Ref<Transform> item;
  // `level` already counts the level on show, so its box is at level - 1: during the first level
  // `level` is 1 and boxes[0] is searched. The first item named like the place wins.
  if (level >= 1 && static_cast<size_t>(level - 1) < boxes.size())
    for (const auto& t : boxes[static_cast<size_t>(level - 1)].tr)
      if (!item && t && t->object().name == place.object().name) item = t;
  if (item)
    engine::tween::ShakePosition(*item, JumpSeconds, Vec3(JumpStrength, JumpStrength, 0), JumpVibrato, JumpRandomness,
                                 false);
  Ref<SceneController> self(this);
  Ref<Transform> c(&card);
  AnimationController().ScaleMove(*this, c, Vec3(0.0f), CardVanishSpeed, [self, c, item] {
    if (!self) return;
    // The card list still holds this card after its object goes; DestroyCards tests the transform
    // for that reason.
    if (c) self->world().Destroy(c->object());
    self->number -= 1;
    if (!item) {
      // A box without the crate of this place still ends its level.
      if (self->number <= 0) self->NextLevel();
      return;
    }
    engine::tween::ShakeRotation(*item, ShakeSeconds, Vec3(0, 0, ShakeDegrees), ShakeVibrato, ShakeRandomness, false)
        ->OnComplete([self] {
          if (self && self->number <= 0) self->NextLevel();
        });
  });
  RightDrop();
}

}  // namespace Underwater::Game3
