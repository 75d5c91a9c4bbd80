/*
 * Start leads to GetGame, which grows the scoops, wraps each as a draggable and starts the bobbing
 * and the hint. A drop comes back through ConditionAction, which dresses the scoop, ties it to its
 * cone and lowers `number`; at zero the bobbing stops and Party swaps the scene. The callbacks and
 * the bobbing routine hold a checked reference to the controller, since they can outlive the call
 * that made them.
 */
#include "games/colours_shapes_sizes/ice_cream_cones/ice_cream_cones_game.h"

#include <functional>

#include "engine/world.h"
#include "framework/game_helpers.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace Colors::IceCream {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

}  // namespace

DrugObject::DrugObject(Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList places, float gridSize, ConditionAction conditionAction,
                       Ref<engine::Component> host)
    : DragebleObject(std::move(transform), startPosition, std::move(conditionTo), std::move(places), gridSize,
                     std::move(conditionAction), std::move(host)) {}

// Serves both as the drop test and as the hint's test, so the hint points only to a cone that
// would accept the scoop.
bool SceneController::ConditionTo(Transform& target, Transform& dragged) {
  return target.object().name == dragged.object().name;
}

void SceneController::Start() {
  BaseStart();
  GetGame();
}

void SceneController::GetGame() {
  drugObjects.clear();
  const AnimationController animation;
  std::vector<Ref<Transform>> scoops;
  for (const auto& c : colors)
    if (c) {
      c->localScale = engine::Vec3(0.01f);
      scoops.push_back(c);
    }
  animation.ArrayScaleAnimation(scoops, kivro::Animation::SortingType::byY, *this,
                                engine::Vec3(GrownScale, GrownScale, 1), GrowSpeed, false, GrowInterval, 0,
                                kivro::Effect::Appear);
  // Counts the scoops present, not the entries: five entries with one empty give 4, so four drops
  // finish the round.
  number = static_cast<int>(scoops.size());

  Ref<SceneController> self(this);
  const auto test = [](Transform& target, Transform& dragged) { return ConditionTo(target, dragged); };
  const auto drop = [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionAction(target, dragged);
  };
  for (const auto& scoop : scoops) {
    // Each scoop gets its own list and place objects, so a change to one scoop's places cannot
    // reach another's.
    auto places = std::make_shared<std::vector<kivro::PlacePtr>>();
    for (const auto& target : icecreams) places->push_back(std::make_shared<kivro::PlaceObject>(target));
    auto item = std::make_shared<DrugObject>(scoop, scoop->position(), test, places, GridSize, drop,
                                             Ref<engine::Component>(this));
    item->scaleMove = true;
    drugObjects.push_back(std::move(item));
  }
  animation.RundomSort(drugObjects);

  if (!icecreams.empty()) bobbing = StartRoutine(animateIceCreams(self));

  if (!HowToPlay) return;
  kivro::TransformHintSetup(*HowToPlay, kivro::TransformsOf(drugObjects), icecreams, &SceneController::ConditionTo);
}

// Bobs one cone at a time, in a ring: with three cones, i = 4 gives k = 1, an odd cone with steps
// of 0.3 s and a wait of 0.9 s. The controller is tested again after each wait because it may be
// gone by then.
engine::Routine SceneController::animateIceCreams(Ref<SceneController> self) {
  for (size_t i = 0;; ++i) {
    if (!self || self->icecreams.empty()) co_return;
    const size_t k = i % self->icecreams.size();
    Transform* cone = self->icecreams[k] ? self->icecreams[k]->parent() : nullptr;
    const float step = k % 2 == 0 ? EvenStep : OddStep;
    if (cone != nullptr) {
      // The height is read afresh at each turn and is also the last of the three targets, so a bob
      // ends where it began.
      const float y = cone->localPosition.y;
      AnimationController().MoveY(*self, Ref<Transform>(cone), {y + BobHeight, y - BobHeight, y}, step);
    }
    // Covers the three steps before the next cone's turn. It runs for a missing cone too;
    // otherwise a list of only empty entries would loop without ever yielding.
    co_await engine::wait::Seconds{3 * step};
  }
}

void SceneController::ConditionAction(Transform& target, Transform& dragged) {
  Transform* cone = target.parent();
  // A scoop counts once: a second report of the same placing changes nothing.
  if (cone != nullptr && dragged.parent() == cone) return;
  if (iceCreamSphere) {
    engine::Object& ball = world().Instantiate(iceCreamSphere->object(), &dragged);
    if (auto* r = ball.Get<engine::SpriteRenderer>()) {
      r->sortingOrder = BallOrder;
      // Without a first child that has a sprite renderer, the ball keeps its template's colour.
      if (target.childCount() > 0)
        if (const auto* shade = target.GetChild(0).object().Get<engine::SpriteRenderer>()) r->color = shade->color;
    }
    // Both values are relative to the scoop, so the ball sits at its centre and follows its size
    // as that changes.
    ball.transform().localPosition = engine::Vec3(0.0f);
    ball.transform().localScale = engine::Vec3(BallScale);
  }
  if (cone != nullptr) {
    // As a child the scoop moves with its cone, and this link is also what the check at the top
    // reads to tell a scoop already counted.
    dragged.SetParent(cone, true);
    // The jump's target is the cone's present local position, so it hops on the spot.
    AnimationController().LocalJump(*this, Ref<Transform>(cone), cone->localPosition, HopPower, 1, HopSeconds);
  }
  number -= 1;
  if (number <= 0) {
    // Only the bobbing stops: the last scoop is still taking its cone's size and the cone is
    // hopping, and both must end where they belong.
    StopRoutine(bobbing);
    Party();
  }
  showAnsw->showAnsw = false;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
}

// The flag is set even when `game` or `party` is not assigned, so Celebrating reports the end of
// the round either way.
void SceneController::Party() {
  if (partying) return;
  partying = true;
  if (game) game->object().SetActive(false);
  if (party) party->object().SetActive(true);
}

}  // namespace Colors::IceCream
