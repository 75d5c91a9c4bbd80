/*
 * Levels advance through callbacks: Start builds the first one, each accepted drop ends in
 * ConditionThisAction, and the third starts the farewell, whose last arrival calls ChageLevel to
 * build the next. Heads are created before the slots are collected, so both sides work through the
 * one list behind hidenTransforms. Once a level is built, level already points past it, and
 * ClearState counts on that to find the group to switch off. When the table has no further set,
 * gameEnd fires after a delay and Party shows the celebration.
 */
#include "games/classic/heads/heads_game.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "framework/services.h"
#include "shell/animation_controller.h"
#include "shell/camera_aspect.h"
#include "shell/effect_player.h"

namespace Game6 {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;
using kivro::Animation::SortingType;
using kivro::Animation::TransformRef;

// Stride of the sprite table, number of heads created and number of placements that finish a
// level; the three uses have to agree.
constexpr int HeadsALevel = 3;
constexpr float EndDelaySeconds = 1;
constexpr float BodyGrowSpeed = 10;
constexpr float BodyGrowInterval = 0.5f;
constexpr float BodyGrowWait = 0.1f;
constexpr float HeadGrowSpeed = 5;
constexpr float HeadGrowInterval = 0.3f;
constexpr float HeadGrowWait = 1.5f;
constexpr float HeadStartScale = 0.01f;
constexpr int HeadSortingOrder = 5;
constexpr float HintWait = 5;
// The bodies' farewell: a shake, then a flight upwards, one a second, each at its own speed.
constexpr float ShakeAmp = 5;
constexpr float ShakeTime = 10;
constexpr int ShakeTimes = 5;
constexpr float SlotGrowSpeed = 5;
constexpr float FlightHeight = 15;
constexpr int FlightSpeedMin = 5;
constexpr int FlightSpeedEnd = 15;  // excluded

// Null when there is no renderer as well as when it has no sprite. The pointer is borrowed from
// the renderer, so it is for immediate use only.
const engine::Sprite* SpriteOf(const Transform& t) {
  const auto* r = t.object().Get<engine::SpriteRenderer>();
  return r != nullptr && r->sprite ? r->sprite.get() : nullptr;
}

/// Whether the two transforms' renderers show sprites of one name.
bool SameSprite(const Transform& a, const Transform& b) {
  // Two objects without sprites do not match, since null fails before the names are compared.
  // Whether a renderer is enabled plays no part, so a hidden slot can still be matched.
  const engine::Sprite* x = SpriteOf(a);
  const engine::Sprite* y = SpriteOf(b);
  return x != nullptr && y != nullptr && x->name == y->name;
}

}  // namespace

std::optional<std::vector<engine::SpritePtr>> TableSprite::GetSet(int index) const {
  if (index < 0) return std::nullopt;
  // Index 1 starts at entry 3 and needs six sprites in the table; with five it gives nothing, so
  // an incomplete last level ends the game like a missing one.
  const size_t first = static_cast<size_t>(index) * HeadsALevel;
  if (sprites.size() < first + HeadsALevel) return std::nullopt;
  std::vector<engine::SpritePtr> set(sprites.begin() + static_cast<std::ptrdiff_t>(first),
                                     sprites.begin() + static_cast<std::ptrdiff_t>(first + HeadsALevel));
  // The set has four entries even when the background is missing, the last one then being null, so
  // a caller may read back() without checking the size.
  set.push_back(static_cast<size_t>(index) < backgrounds.size() ? backgrounds[static_cast<size_t>(index)] : nullptr);
  return set;
}

void SceneController::Start() {
  BaseStart();
  instance = this;
  if (engine::Object* table = world().FindWithTag("Table")) tableSprites = table->Get<TableSprite>();
  GetLevelStart();
  Ref<SceneController> self(this);
  gameEnd.Add([self] {
    if (self) self->Party();
  });
}

void SceneController::Update() {
  kivro::StepDraggables(parentObjects);
  BaseUpdate();
}

void SceneController::GetLevelStart() {
  if (!tableSprites || !tableSprites->GetSet(level)) {
    Ref<SceneController> self(this);
    AnimationController().WaitFor(
        *this,
        [self] {
          if (self && !self->gameEnd.empty()) self->gameEnd();
        },
        EndDelaySeconds);
    engine::log::Debug("GameEnd");
    return;
  }
  ClearState();
  // Needs level before it is raised, and gives every head the slot list while it is still empty.
  // The loop below fills that same list, so ClearState has to empty it before this point and not
  // after.
  GetAnimalsHeads();
  if (!levels || level >= levels->childCount()) return;
  Transform& group = levels->GetChild(level);
  group.object().SetActive(true);
  std::vector<TransformRef> bodies;
  std::vector<Ref<Transform>> slots;
  for (int i = 0; i < group.childCount(); ++i) {
    Transform& body = group.GetChild(i);
    if (body.childCount() == 0) continue;
    Transform& slot = body.GetChild(0);
    // Hides the answer but leaves its sprite in place for the name comparison. The renderer is
    // switched on again when the matching head lands.
    if (auto* r = slot.object().Get<engine::SpriteRenderer>()) r->SetEnabled(false);
    hidenTransforms->push_back(std::make_shared<kivro::PlaceObject>(Ref<Transform>(&slot)));
    slots.emplace_back(&slot);
    body.localScale = engine::Vec3(0.0f);
    bodies.emplace_back(&body);
  }
  AnimationController().ArrayScaleAnimation(bodies, SortingType::byY, *this, engine::Vec3(1.0f), BodyGrowSpeed, false,
                                            BodyGrowInterval, BodyGrowWait, kivro::Effect::Appear);
  std::vector<Ref<Transform>> heads;
  for (const auto& h : parentObjects) heads.push_back(h->transform);
  HowToPlayInit(
      heads, slots, [](Transform& target, Transform& dragged) { return SameSprite(target, dragged); }, HintWait);
  level += 1;
}

void SceneController::GetAnimalsHeads() {
  const auto set = tableSprites->GetSet(level);
  if (!set || !patrentPrefab) return;
  Ref<SceneController> self(this);
  const auto test = [](Transform& target, Transform& dragged) { return ConditionThis(target, dragged); };
  const auto rightDrop = [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionThisAction(target, dragged);
  };
  std::vector<TransformRef> grow;
  for (int k = 0; k < HeadsALevel; ++k) {
    // The column starts at ofsetMultiplay and rises by ofset: with a y of -2 and an ofset of 2,
    // the heads stand at -2, 0 and 2.
    const engine::Vec3 at{ofsetMultiplay.x, ofsetMultiplay.y + ofset * static_cast<float>(k), 0};
    engine::Object& head = world().Instantiate(patrentPrefab->object(), at, engine::Quat(1, 0, 0, 0), nullptr);
    if (auto* r = head.Get<engine::SpriteRenderer>()) {
      r->sprite = (*set)[static_cast<size_t>(k)];
      r->sortingOrder = HeadSortingOrder;
    }
    head.transform().localScale = engine::Vec3(HeadStartScale);
    head.name = "Head_" + std::to_string(k);
    parentObjects.push_back(std::make_shared<DrugObject>(Ref<Transform>(&head.transform()), head.transform().position(),
                                                         test, hidenTransforms, Ref<engine::Component>(this),
                                                         rightDrop));
    grow.emplace_back(&head.transform());
  }
  AnimationController().ArrayScaleAnimation(grow, SortingType::byY, *this, engine::Vec3(1.0f), HeadGrowSpeed, false,
                                            HeadGrowInterval, HeadGrowWait, -1);
  // Without a background of its own, a level keeps the picture of the one before.
  if (baclground && set->back()) baclground->sprite = set->back();
}

bool SceneController::ConditionThis(Transform& target, Transform& dragged) { return SameSprite(target, dragged); }

void SceneController::ConditionThisAction(Transform& target, Transform& dragged) {
  // A head counts once, at its placement, and only in its own level.
  bool current = false;
  for (const auto& h : parentObjects) current = current || h->transform.Get() == &dragged;
  if (!current || std::ranges::find(placed, &dragged) != placed.end()) return;
  placed.push_back(&dragged);
  numberIteam += 1;

  if (auto* r = target.object().Get<engine::SpriteRenderer>()) r->SetEnabled(true);
  if (numberIteam >= HeadsALevel) {
    skipCicle = true;
    const AnimationController toolbox;
    auto& random = world().random;
    Ref<SceneController> self(this);
    const auto& slots = *hidenTransforms;
    for (size_t k = 0; k < slots.size(); ++k) {
      const Ref<Transform> slot = slots[k] ? slots[k]->Transform() : Ref<Transform>();
      Transform* parent = slot ? slot->parent() : nullptr;
      if (parent == nullptr) continue;
      const Ref<Transform> body(parent);
      // Two orders a body keep each slot just above its own body and below the next one: 0 and 1,
      // then 2 and 3, then 4 and 5.
      if (auto* r = body->object().Get<engine::SpriteRenderer>()) r->sortingOrder = 2 * static_cast<int>(k);
      if (auto* r = slot->object().Get<engine::SpriteRenderer>()) r->sortingOrder = 2 * static_cast<int>(k) + 1;
      toolbox.Shake(
          body, ShakeAmp, *this, ShakeTime, ShakeTimes,
          [self, slot] {
            if (self && slot) AnimationController().ScaleMove(*self, slot, engine::Vec3(1.0f), SlotGrowSpeed);
          },
          false);
      kivro::Animation::Action arrived;
      // Only the last slot's body carries the level change; with three slots that is k = 2.
      if (k + 1 == slots.size())
        arrived = [self] {
          if (self) self->ChageLevel();
        };
      const float speed = static_cast<float>(random.Range(FlightSpeedMin, FlightSpeedEnd));
      // The destination is the slot's up direction times 15, not added to the body's position, so
      // an upright slot gives (0, 15, 0). The last argument holds body k back by k seconds.
      toolbox.MoveTo(*this, body, slot->up() * FlightHeight, speed, arrived, false, static_cast<float>(k));
    }
  }
  showAnsw->showAnsw = false;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
  // From here on the slot's renderer shows the head. The dragged object stays in parentObjects,
  // inactive, until ClearState destroys it with the level.
  dragged.object().SetActive(false);
  dragged.SetParent(target.parent(), true);
  // A head may land while its body still grows in, and the world placement of that moment is
  // no place on a body of scale zero: the head takes its slot's own place on the body instead.
  dragged.localPosition = target.localPosition;
  dragged.localRotation = target.localRotation;
  dragged.localScale = target.localScale;
}

void SceneController::ChageLevel() {
  // The count is reset before the next level is built, so a repeated call finds 0 instead of 3 and
  // does not skip a level.
  if (numberIteam != HeadsALevel) return;
  numberIteam = 0;
  GetLevelStart();
}

// Must run before the new level's heads and slots are added, while level is still the index about
// to be built: at level 2 it switches off group 1, and at level 0 there is no earlier group.
void SceneController::ClearState() {
  for (const auto& h : parentObjects)
    if (h->transform) world().Destroy(h->transform->object());
  parentObjects.clear();
  placed.clear();
  hidenTransforms->clear();
  if (level >= 1 && levels && level - 1 < levels->childCount()) levels->GetChild(level - 1).object().SetActive(false);
}

void SceneController::Party() {
  kivro::ReportGameEnd();
  if (partyTransform) partyTransform->object().SetActive(true);
  if (auto* camera = engine::Camera::main())
    if (auto* fit = camera->object().Get<kivro::CameraAspect>()) fit->background = partyTransform;
}

}  // namespace Game6
