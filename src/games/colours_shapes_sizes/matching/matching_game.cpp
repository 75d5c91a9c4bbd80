/*
 * Plays the boards of the table one after another. Start prepares the click reaction and calls
 * GameSet, which aims the camera, collects the board's spots and spawns the pieces; Update steps
 * the pieces, and an accepted drop arrives in ConditionAction. There number_ counts down, and at
 * zero lavel_ moves on and GameSet is called again after a wait. When the table has no usable set,
 * GameSet goes to Party, which ends the game.
 */
#include "games/colours_shapes_sizes/matching/matching_game.h"

#include <string>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "framework/services.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace Colors::Matching {
namespace {

using engine::Ref;
using engine::Transform;

constexpr engine::Vec2 PieceCollider{2, 2};
constexpr float ShakeTime = 0.5f;
constexpr float ShakeStrength = 0.1f;
constexpr int ShakeVibrato = 8;

// Gives null both for an object without a renderer and for a renderer without a picture. The
// pointer is borrowed from the renderer, so it is for immediate use only.
const engine::Sprite* SpriteOf(const Transform& t) {
  const auto* r = t.object().Get<engine::SpriteRenderer>();
  return r != nullptr ? r->sprite.get() : nullptr;
}

/// Moves the main camera to the x and y of `target`'s child "Back", keeping its z.
void AimCamera(const Transform* target) {
  if (target == nullptr) return;
  const Transform* back = target->Find("Back");
  engine::Camera* camera = engine::Camera::main();
  if (back == nullptr || camera == nullptr) return;
  Transform& c = camera->object().transform();
  const engine::Vec3 at = back->position();
  c.SetPosition({at.x, at.y, c.position().z});
}

}  // namespace

DrugObject::DrugObject(Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList places, Ref<engine::Component> host, ConditionAction conditionAction)
    : DragebleObject(std::move(transform), startPosition, std::move(conditionTo), std::move(places), std::move(host),
                     std::move(conditionAction)) {
  spellNameFindType = kivro::SpellNameFindType::bySpriteName;
  scaleMove = true;
}

void SceneController::Start() {
  BaseStart();
  // Has to exist before GameSet, which refreshes its points after moving the camera; one that was
  // already assigned is kept.
  if (clickReaction && !clickReaction->cameraPointer)
    clickReaction->cameraPointer = std::make_shared<kivro::CameraPointer>(engine::Camera::main());
  tableSprite_ = object().Get<TableSprite>();
  GameSet();
}

void SceneController::Update() {
  kivro::StepDraggables(drugObjects_);
  BaseUpdate();
}

bool SceneController::ConditionTo(Transform& target, Transform& dragged) {
  const engine::Sprite* a = SpriteOf(target);
  const engine::Sprite* b = SpriteOf(dragged);
  // The null tests keep two objects without pictures from matching. Since names are compared, two
  // pieces of the same colour can each go to any spot of that colour.
  return a != nullptr && b != nullptr && a->name == b->name;
}

void SceneController::GameSet() {
  const auto set = tableSprite_ ? tableSprite_->GetSet(lavel_) : std::nullopt;
  // A record without a board ends the game just as a missing set does.
  if (!set || set->empty() || !set->front().gameTransform) {
    Party();
    return;
  }
  // The member function GameSet hides the type of the same name here, so the word struct is needed
  // to name the type. The reference points into the local set and must not outlive this call.
  const struct GameSet& record = set->front();
  // The camera moves first, because the points updated below belong to the view it ends up with.
  AimCamera(record.gameTransform->parent());
  if (clickReaction && clickReaction->cameraPointer) clickReaction->cameraPointer->UpdatePoints();

  // Provisional; the count is taken again once the pieces exist.
  number_ = static_cast<int>(record.colorsSprite.size());
  drugObjects_.clear();
  Ref<SceneController> self(this);
  const auto test = [](Transform& target, Transform& dragged) { return ConditionTo(target, dragged); };
  const auto rightDrop = [self](Transform& spot, Transform& piece) {
    if (self) self->ConditionAction(spot, piece);
  };
  auto spots = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (int k = 0; k < record.gameTransform->childCount(); ++k) {
    Transform& cell = record.gameTransform->GetChild(k);
    // The spot is the cell's first child, so spot.parent() in ConditionAction is the cell; a cell
    // without children offers no spot.
    if (cell.childCount() > 0)
      spots->push_back(std::make_shared<kivro::PlaceObject>(Ref<Transform>(&cell.GetChild(0))));
  }
  const kivro::Animation::AnimationController animation;
  // Stops at the shorter list: five pictures with four places make four pieces.
  for (size_t i = 0; i < record.colorsSprite.size() && i < record.colorsPlaces.size(); ++i) {
    if (!iteamPrefab || !record.colorsPlaces[i]) continue;
    engine::Object& piece =
        world().Instantiate(*iteamPrefab, record.colorsPlaces[i]->position(), engine::Quat(1, 0, 0, 0), nullptr);
    if (auto* r = piece.Get<engine::SpriteRenderer>()) r->sprite = record.colorsSprite[i];
    Ref<Transform> t(&piece.transform());
    t->localScale = engine::Vec3(StartScale, StartScale, 1);
    // Piece i starts growing after i × 0.1 s, so the fourth one waits 0.3 s; z stays 1 throughout.
    animation.ScaleMove(*this, t, engine::Vec3(GrownScale, GrownScale, 1), GrowSpeed, {},
                        static_cast<float>(i) * GrowInterval, kivro::Effect::Appear);
    if (auto* box = piece.Get<engine::BoxCollider2D>()) box->size = PieceCollider;
    // The pieces share one list of spots, and the drop test alone decides which of them fits.
    drugObjects_.push_back(
        std::make_shared<DrugObject>(t, t->position(), test, spots, Ref<engine::Component>(this), rightDrop));
  }
  // Counted by the pieces actually made, so that a short list of places cannot leave a board unfinishable.
  number_ = static_cast<int>(drugObjects_.size());
  // Done before the hint setup, which reads the list in the order this leaves.
  animation.RundomSort(drugObjects_);

  if (!HowToPlay) return;
  std::vector<Ref<Transform>> places;
  for (const auto& s : *spots) places.push_back(s->Transform());
  kivro::TransformHintSetup(*HowToPlay, kivro::TransformsOf(drugObjects_), places, &SceneController::ConditionTo,
                            kivro::RemoveType::CompareCondition);
}

void SceneController::ConditionAction(Transform& spot, Transform& piece) {
  // A piece counts once: a second report of the same placement changes nothing.
  if (spot.parent() != nullptr && piece.parent() == spot.parent()) return;
  number_ -= 1;
  Transform* cell = spot.parent();
  if (cell != nullptr) {
    // Hanging the piece on the cell does two jobs: the piece shakes along with the cell, and the
    // check at the top recognises it as already placed.
    piece.SetParent(cell, true);
    kivro::Animation::AnimationController().ShakePos(*this, Ref<Transform>(cell), ShakeTime, ShakeStrength,
                                                     ShakeVibrato, 0, false, false, {}, false);
    engine::log::Debug("{}", cell->object().name);
  }
  // With three pieces the count goes 2, 1, 0, and the third drop gets here. lavel_ is raised at
  // once, so during the wait Lavel() already names the next board while Pieces() still holds the
  // finished one.
  if (number_ <= 0) {
    lavel_ += 1;
    Ref<SceneController> self(this);
    kivro::Animation::AnimationController().WaitFor(
        *this,
        [self] {
          if (self) self->GameSet();
        },
        NextBoardWait);
  }
  showAnsw->showAnsw = false;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
}

void SceneController::Party() {
  if (partying_) return;
  partying_ = true;
  // From here Update has no pieces to step.
  drugObjects_.clear();
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Win, false);
  // Reported before the test for the party screen, so the game ends properly even in a scene
  // without one.
  kivro::ReportGameEnd();
  if (!partyScreenTransform) return;
  partyScreenTransform->object().SetActive(true);
  const kivro::Animation::AnimationController animation;
  // Cars are found by name, from "Car1" upwards, and the first missing number ends the search, so
  // the numbering must have no gaps. Car 1 drives its 20 units at 3.2 units a second, in 6.25 s;
  // car 5 drives at 4 and needs 5 s.
  for (int n = 1;; ++n) {
    Transform* car = partyScreenTransform->Find("Car" + std::to_string(n));
    if (car == nullptr) break;
    animation.MoveTo(*this, Ref<Transform>(car), car->position() + CarDistance * partyScreenTransform->right(),
                     CarBaseSpeed + CarSpeedStep * static_cast<float>(n));
  }
  // Here "Back" is looked up under the party screen itself, whereas for a board it is a child of
  // the board's parent.
  AimCamera(partyScreenTransform.Get());
}

}  // namespace Colors::Matching
