/*
 * Get_Set is the hub of play: it lays out the tiles of set `level` and then raises `level`, so
 * during play the member holds the current level's number counted from 1. A drop that passes
 * ConditionTo ends in ConditionAction, which counts `number` down and, at zero, calls Get_Set
 * again from within that drop. A missing or empty set sends Get_Set to Party instead. The drop
 * callback holds a Ref to the controller and tests it before use.
 */
#include "games/colours_shapes_sizes/wooden_forms/wooden_forms_game.h"

#include <string>

#include "engine/world.h"
#include "framework/game_helpers.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace Shapes::Wooden {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

constexpr float TileReach = 2;  // units; a right drop glides in at 2 × 5 / 3 units a second
constexpr float StartScale = 0.01f;
constexpr float GrowSpeed = 2;  // 0.25 s
constexpr float GrowStagger = 0.2f;
/// Each new layer lies this far up and to the left of the one before.
constexpr engine::Vec3 LayerStep{-0.1f, 0.1f, 0};
constexpr float ShakeSeconds = 1;
constexpr float ShakeStrength = 1;
constexpr int ShakeVibrato = 5;
constexpr float ShakeRandomness = 90;
constexpr float SplashHeight = 2;
constexpr float DarkAlpha = 0.5f;
constexpr float DarkSpeed = 1;
constexpr float DarkEpsilon = 0.01f;

}  // namespace

// The tile starts as a plain draggable and then changes three settings, so these assignments must
// follow the base constructor.
DrugObject::DrugObject(Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList places, Ref<engine::Component> host, ConditionAction conditionAction)
    : DragebleObject(transform, startPosition, std::move(conditionTo), std::move(places), host,
                     std::move(conditionAction)) {
  distanceMin = true;
  gridSize = TileReach;
  // The base action is copied into the capture before the member is overwritten, so a grab still
  // does all that the plain draggable does. The lambda also keeps a raw `this`, so it belongs to
  // this one object: in a copied tile it would end the shake of the tile it was copied from.
  drugStartAction = [this, grabbed = drugStartAction] {
    if (shaking) shaking->Kill();
    shaking.reset();
    return grabbed ? grabbed() : isDraging;
  };
}

// Whole names are compared, not numeric values, so "1" does not match "10" and "01" would not
// match "1".
bool SceneController::ConditionTo(Transform& slot, Transform& tile) { return slot.object().name == tile.object().name; }

void SceneController::Start() {
  BaseStart();
  instance = this;
  Get_Set();
}

void SceneController::Get_Set() {
  drugObjects.clear();
  const auto set = tableSprite ? tableSprite->GetSet(level) : std::nullopt;
  if (!set || set->empty()) {
    Party();
    return;
  }
  const int n = static_cast<int>(set->size());
  number = n;
  // Slots move from where they stand, so the shifts add up: by the third level they have moved
  // twice, 0.2 left and 0.2 up in all. The move comes before the tiles get their slots, and the
  // first level uses the slots as placed.
  if (level > 0)
    for (const auto& slot : places)
      if (slot) slot->SetPosition(slot->position() + LayerStep);

  Ref<SceneController> self(this);
  const auto test = [](Transform& slot, Transform& tile) { return ConditionTo(slot, tile); };
  const auto drop = [self](Transform& slot, Transform& tile) {
    if (self) self->ConditionAction(slot, tile);
  };
  // All tiles of a level share this one list; the place objects in it are made anew for each
  // level.
  auto slots = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& slot : places) slots->push_back(std::make_shared<kivro::PlaceObject>(slot));
  for (int j = 0; j < n && tilePrefab; ++j) {
    const auto at = static_cast<size_t>(j);
    const engine::Vec3 position =
        at < tilePlaces.size() && tilePlaces[at] ? tilePlaces[at]->position() : engine::Vec3(0.0f);
    engine::Object& copy = world().Instantiate(tilePrefab->object(), position, engine::Quat(1, 0, 0, 0));
    if (auto* r = copy.Get<engine::SpriteRenderer>()) r->sprite = (*set)[at];
    copy.name = std::to_string(j + 1);
    copy.transform().localScale = engine::Vec3(StartScale);
    // The factor n - j runs backwards through the tiles: with four tiles they get 0.8, 0.6, 0.4
    // and 0.2, so the last tile leads and tile 1 comes last.
    AnimationController().ScaleMove(*this, Ref<Transform>(&copy.transform()), engine::Vec3(1.0f), GrowSpeed, {},
                                    GrowStagger * static_cast<float>(n - j), kivro::Effect::Appear);
    drugObjects.push_back(std::make_shared<DrugObject>(Ref<Transform>(&copy.transform()), position, test, slots,
                                                       Ref<engine::Component>(this), drop));
  }
  // The shuffle comes first, so that each shake swings about the place the tile then rests at
  // and returns to after a wrong drop.
  AnimationController().RundomSort(drugObjects, 0);
  for (const auto& tile : drugObjects)
    tile->shaking = engine::tween::ShakePosition(*tile->transform, ShakeSeconds, {ShakeStrength, ShakeStrength, 0},
                                                 ShakeVibrato, ShakeRandomness, true);

  // The hint gets the same test as the drop, so the hand can only show a pair that the game would
  // accept.
  if (HowToPlay) kivro::TransformHintSetup(*HowToPlay, kivro::TransformsOf(drugObjects), places, ConditionTo);
  ++level;
}

void SceneController::ConditionAction(Transform& slot, Transform& tile) {
  if (clickReaction) clickReaction->animWater(slot.position() + engine::Vec3(0, SplashHeight, 0));
  // The tile rests at the level's sorting order from now on, over the layers before.
  for (const auto& d : drugObjects)
    if (d->transform.Get() == &tile) d->sortPos = level;
  // Both orders must be set before Get_Set runs, as that clears drugObjects and raises `level`;
  // afterwards the last tile would get the next level's order.
  if (auto* r = tile.object().Get<engine::SpriteRenderer>()) r->sortingOrder = level;
  --number;
  if (number <= 0) {
    number = 0;
    Get_Set();
  }
  kivro::PlayEffect(kivro::Effect::Right);
}

void SceneController::Party() {
  kivro::PlayEffect(kivro::Effect::Win);
  kivro::ReportGameEnd();
  // The effect, the report and the tray do not depend on the celebration screen, so they come
  // before the return for a scene without one.
  if (ship) ship->object().SetActive(false);
  if (!partyScreenTransform) return;
  partyScreenTransform->object().SetActive(true);
  Transform* back = partyScreenTransform->Find("Back");
  auto* shade = back ? back->object().Get<engine::SpriteRenderer>() : nullptr;
  if (!shade) return;
  Ref<engine::SpriteRenderer> dark(shade);
  // The setter writes black with a changing alpha, up to half opaque, so whatever colour the
  // backdrop had is replaced from the first step on.
  AnimationController().PropertyAnimation(
      *this, {},
      [dark](float value) {
        if (dark) dark->color = engine::Color{0, 0, 0, value};
      },
      DarkAlpha, 0, DarkSpeed, {}, DarkEpsilon);
}

}  // namespace Shapes::Wooden
