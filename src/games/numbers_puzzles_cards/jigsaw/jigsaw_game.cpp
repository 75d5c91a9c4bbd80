/*
 * Builds one puzzle a level, lets the pieces grow in on their slots, shakes them and sends them to
 * mixed start positions, from where the player drags them back. GetLevelStart fills placeObjects
 * and dragebleObjects; the pieces call back ConditionThis to test a slot and ConditionThisAction
 * for a right drop, which counts number_ down. Complete then waits, clears the table and calls
 * GetLevelStart again, until the table has no further set and GameEnd runs. RunEdotorOn stands
 * apart and replaces sprites in the level table.
 */
#include "games/numbers_puzzles_cards/jigsaw/jigsaw_game.h"

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/effects.h"
#include "framework/game_helpers.h"
#include "framework/services.h"
#include "shell/animation_controller.h"
#include "shell/audio_spell.h"
#include "shell/camera_aspect.h"
#include "shell/effect_player.h"
#include "shell/statistics.h"

namespace Puzzle::Game1 {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

constexpr float ShakeAfter = 1.5f;
constexpr float ShakeSeconds = 1.5f;
constexpr float ShakeDegrees = 10;
constexpr float BuzzStep = 0.2f;
constexpr float FlightWait = 2;
constexpr float FlightSpeed = 30;
constexpr float GrowSpeed = 3;
constexpr float GrowInterval = 0.1f;
constexpr float GrowWait = 0.2f;
constexpr float CompleteAfter = 1;
constexpr float NextAfter = 2.5f;
/// A piece farther than this from its slot still needs its move.
constexpr float HintOpenDistance = 1;

}  // namespace

DragObject::DragObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList placeObjects, Ref<engine::Component> host, ConditionAction conditionAction)
    : DragebleObject(std::move(transform), startPosition, std::move(conditionTo), std::move(placeObjects),
                     std::move(host), std::move(conditionAction)) {
  maxDistance = 1;
}

void SceneController::Start() {
  if (!table) table = object().Get<TableSprites>();
  GetLevelStart();
  BaseStart();
}

void SceneController::Update() {
  kivro::StepDraggables(dragebleObjects);
  BaseUpdate();
}

// Adds to the lists without emptying them, so ClearTable must have run before a second call. With
// no table, no set or an empty set it ends the game at once, even at the first level.
void SceneController::GetLevelStart() {
  const auto set = table ? table->GetSet(level_) : std::nullopt;
  if (!set || set->empty()) {
    GameEnd();
    return;
  }
  const PuzzleLevel& record = set->front();
  Transform* slots =
      levelTransfrom && level_ < levelTransfrom->childCount() ? &levelTransfrom->GetChild(level_) : nullptr;
  if (slots != nullptr)
    for (int c = 0; c < slots->childCount(); ++c)
      placeObjects->push_back(std::make_shared<kivro::PlaceObject>(Ref<Transform>(&slots->GetChild(c))));
  number_ = static_cast<int>(record.sprite.size());
  Ref<SceneController> self(this);
  const auto test = [self](Transform& slot, Transform& piece) { return self && self->ConditionThis(slot, piece); };
  const auto drop = [self](Transform& slot, Transform& piece) {
    if (self) self->ConditionThisAction(slot, piece);
  };
  for (size_t i = 0; i < record.sprite.size(); ++i) {
    const engine::Vec3 at = slots != nullptr && static_cast<int>(i) < slots->childCount()
                                ? slots->GetChild(static_cast<int>(i)).position()
                                : transform().position();
    engine::Object& o = world().Instantiate(*drugObjPrefab, at, engine::Quat(1, 0, 0, 0), &transform());
    auto* look = o.Get<engine::SpriteRenderer>();
    if (look != nullptr) look->sprite = record.sprite[i];
    // Pieces are named from 1 and slots are matched by name, so the piece of index 0 fits the slot
    // named "1", whatever that slot's position among the children.
    o.name = std::to_string(i + 1);
    if (bluredFigure) bluredFigure->sprite = record.blurfigure;
    o.transform().localScale = engine::Vec3(0.01f);
    auto piece = std::make_shared<DragObject>(Ref<Transform>(&o.transform()), o.transform().position(), test,
                                              placeObjects, Ref<engine::Component>(this), drop);
    if (auto* box = o.Get<engine::BoxCollider2D>(); box != nullptr && record.sprite[i])
      box->size = record.sprite[i]->size;
    piece->UpdateDrugRetectionInit();
    piece->gridSize = 1;
    piece->scaleMove = false;
    piece->active = false;
    dragebleObjects.push_back(piece);
  }
  for (const auto& p : dragebleObjects) p->transform->object().Add<kivro::OutlineScript>();
  for (const auto& point : plasesTransforms)
    if (point) dragebleObjects_2.push_back(point->position());
  auto& random = world().random;
  // Each entry changes places with entry 0 on an even chance. Swaps only exchange entries, so no
  // position is lost or doubled.
  for (size_t k = 0; k < dragebleObjects.size() && k < dragebleObjects_2.size(); ++k)
    if (random.Range(0, 2) == 0) std::swap(dragebleObjects_2[k], dragebleObjects_2[0]);
  // Replaces the slot position given at creation; the flight below goes to this value. A piece
  // beyond the last position keeps its slot.
  for (size_t j = 0; j < dragebleObjects.size() && j < dragebleObjects_2.size(); ++j)
    dragebleObjects[j]->startPosition = dragebleObjects_2[j];
  const AnimationController toolbox;
  // Times run from the build: the shake begins at 1.5 s and Vibrate for piece k follows k times
  // 0.2 s later, so for piece 3 at 2.1 s. The flight waits 2 s and thus starts while the shake
  // still runs.
  for (size_t k = 0; k < dragebleObjects.size(); ++k) {
    std::weak_ptr<DragObject> weak = dragebleObjects[k];
    Ref<Transform> t = dragebleObjects[k]->transform;
    toolbox.WaitFor(
        *this,
        [self, t, k] {
          if (!self || !t) return;
          engine::tween::ShakeRotation(*t, ShakeSeconds, engine::Vec3(0, 0, ShakeDegrees), 10, 50, true);
          AnimationController().WaitFor(
              *self,
              [self] {
                if (self) self->Vibrate();
              },
              static_cast<float>(k) * BuzzStep);
        },
        ShakeAfter);
    toolbox.MoveTo(
        *this, t, dragebleObjects[k]->startPosition, FlightSpeed,
        [weak] {
          if (auto p = weak.lock()) p->active = true;
        },
        false, FlightWait, false);
  }
  std::vector<Ref<Transform>> grow;
  for (const auto& p : dragebleObjects) grow.push_back(p->transform);
  const engine::Vec3 size =
      !plasesTransforms.empty() && plasesTransforms[0] ? plasesTransforms[0]->localScale : engine::Vec3(1.0f);
  toolbox.ArrayScaleAnimation(grow, kivro::Animation::SortingType::none, *this, size, GrowSpeed, false, GrowInterval,
                              GrowWait, kivro::Effect::Appear);
  // Raised here, so later code finds the level in play at level_ - 1, as ConditionThisAction does
  // for the spoken name.
  ++level_;
  SetupHint();
}

void SceneController::SetupHint() {
  if (!HowToPlay) return;
  std::vector<Ref<Transform>> slots;
  for (const auto& s : *placeObjects) slots.push_back(s->Transform());
  Ref<SceneController> self(this);
  kivro::TransformHintSetup(
      *HowToPlay, kivro::TransformsOf(dragebleObjects), slots,
      [self](Transform& slot, Transform& piece) { return self && self->ConditionThis(slot, piece); },
      kivro::RemoveType::CompareConditionAll, HintOpenDistance);
}

// More than a comparison: a mismatch also sets shake on the piece, found by its address because
// the callback receives just the transform. A caller that wants to compare names alone changes the
// piece too.
bool SceneController::ConditionThis(Transform& slot, Transform& piece) {
  const bool same = slot.name() == piece.name();
  engine::log::Debug("{} | {} = {}", slot.name(), piece.name(), same ? "True" : "False");
  if (same) return true;
  for (const auto& p : dragebleObjects)
    if (p->transform.Get() == &piece) p->shake = true;
  return false;
}

void SceneController::ConditionThisAction(Transform& /*slot*/, Transform& /*piece*/) {
  --number_;
  kivro::EffectPlayer::Play(kivro::Effect::Right, false);
  showAnsw->showAnsw = false;
  // Each right drop restarts the wait, so drops at 0 s and 0.4 s lead to one call of Complete, at
  // 1.4 s.
  StopRoutine(waitFor_);
  if (number_ <= 0 && kivro::AudioSpellController::audioSpell && table) {
    if (const auto set = table->GetSet(level_ - 1); set && !set->empty())
      kivro::AudioSpellController::audioSpell->PlayByName(set->front().name);
  }
  Ref<SceneController> self(this);
  waitFor_ = AnimationController().WaitFor(
      *this,
      [self] {
        if (self) self->Complete();
      },
      CompleteAfter);
}

void SceneController::Complete() {
  if (number_ > 0) return;
  for (const auto& p : dragebleObjects)
    if (auto* outline = p->transform ? p->transform->object().Get<kivro::OutlineScript>() : nullptr) {
      StartRoutine(outline->Scales());
      StartRoutine(outline->Scales_Back());
    }
  Ref<SceneController> self(this);
  AnimationController().WaitFor(
      *this,
      [self] {
        if (!self) return;
        self->ClearTable();
        self->GetLevelStart();
      },
      NextAfter);
}

// Empties the slot list in place, since the pieces share it through the same pointer, and destroys
// the objects before the list that refers to them is cleared.
void SceneController::ClearTable() {
  placeObjects->clear();
  for (const auto& p : dragebleObjects)
    if (p->transform) world().Destroy(p->transform->object());
  dragebleObjects.clear();
}

void SceneController::Vibr() {
  engine::log::Debug("VBR");
  kivro::Vibrate(20);
}

void SceneController::GameEnd() {
  engine::log::Debug("Game end");
  ended_ = true;
  kivro::EffectPlayer::Play(kivro::Effect::Win, false);
  if (partyScreenTransform) {
    Transform& party = *partyScreenTransform;
    auto* own = party.object().Get<engine::SpriteRenderer>();
    // The screen's own picture moves to its second child, which then serves as the camera's
    // background; the own renderer goes off so the picture is not drawn twice. Without a second
    // child the screen keeps its picture.
    if (own != nullptr && party.childCount() > 1) {
      if (auto* r = party.GetChild(1).object().Get<engine::SpriteRenderer>()) r->sprite = own->sprite;
      own->SetEnabled(false);
    }
    if (bluredFigure) bluredFigure->object().SetActive(false);
    if (engine::Camera* cam = engine::Camera::main(); cam != nullptr && party.childCount() > 1)
      if (auto* aspect = cam->object().Get<kivro::CameraAspect>())
        aspect->background = Ref<Transform>(&party.GetChild(1));
    party.object().SetActive(true);
  } else if (bluredFigure) {
    bluredFigure->object().SetActive(false);
  }
  kivro::ReportGameEnd();
}

// Puts the sprites of puzzleLevel into record num, then moves on to the next record, so repeated
// calls go down the table. A num outside the table changes nothing and keeps the sprites.
void RunEdotorOn::Run() {
  auto* levels = object().Get<kivro::Game9::TableSprite1<PuzzleLevel>>();
  if (levels == nullptr || num < 0 || static_cast<size_t>(num) >= levels->sets.size()) return;
  PuzzleLevel& record = levels->sets[static_cast<size_t>(num)];
  const auto replace = [this](engine::SpritePtr& target) {
    if (!target || target->name.empty()) return;
    // Only the first characters are compared: "3_new" takes the place of "3_old". The loop does
    // not stop at a match, so among several the last one wins.
    for (const auto& s : puzzleLevel.sprite)
      if (s && !s->name.empty() && s->name.front() == target->name.front()) target = s;
  };
  for (auto& s : record.sprite) replace(s);
  replace(record.blurfigure);
  puzzleLevel.sprite.clear();
  ++num;
}

}  // namespace Puzzle::Game1
