/*
 * Runs the sandwich levels: GetGameSet spawns one piece per sprite of the record, shuffles the
 * pieces and gives them all the same list of places. A piece fits the place that bears its name;
 * ConditionThisAction then removes it, shows the level's sandwich picture on the place and counts
 * `number` down. The last piece leads straight into the next GetGameSet, without a pause. Once the
 * table has no set for `level`, the end of the game is reported and Party runs.
 */
#include "games/colours_shapes_sizes/sandwich/sandwich_game.h"

#include <string>

#include "engine/world.h"
#include "framework/game_helpers.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace BigSmall::Sandwich {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

constexpr float StartScale = 0.01f;
constexpr float BigPiece = 1.5f;
constexpr float PieceScale = 1.3f;
constexpr float GrowSpeed = 2;  // 0.25 s
constexpr float GrowStagger = 0.3f;

}  // namespace

bool SceneController::CondtionThisTo(Transform& place, Transform& piece) {
  return place.object().name == piece.object().name;
}

void SceneController::Start() {
  BaseStart();
  instance = this;
  tableSprites = object().Get<TableSprites>();
  GetGameSet();
}

void SceneController::GetGameSet() {
  const auto set = tableSprites ? tableSprites->GetSet(level) : std::nullopt;
  if (!set || set->empty()) {
    kivro::ReportGameEnd();
    Party();
    return;
  }
  drugObjects.clear();
  const GameSets& record = set->front();
  number = static_cast<int>(record.sprites.size());
  // Kept in a member because ConditionThisAction needs the picture long after `set`, which
  // `record` refers into, has gone out of scope.
  sandwich = record.sandwich;

  Ref<SceneController> self(this);
  const auto test = [](Transform& place, Transform& piece) { return CondtionThisTo(place, piece); };
  const auto drop = [self](Transform& place, Transform& piece) {
    if (self) self->ConditionThisAction(place, piece);
  };
  auto targets = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& place : places) targets->push_back(std::make_shared<kivro::PlaceObject>(place));
  for (size_t i = 0; i < record.sprites.size() && objectPrefab; ++i) {
    const bool spawned = i < spawnPlace.size() && spawnPlace[i];
    const engine::Vec3 position = spawned ? spawnPlace[i]->position() : engine::Vec3(0.0f);
    const engine::Vec3 base = spawned ? spawnPlace[i]->localScale : engine::Vec3(1.0f);
    engine::Object& copy = world().Instantiate(objectPrefab->object(), position, engine::Quat(1, 0, 0, 0));
    copy.transform().localScale = engine::Vec3(StartScale);
    // The final size builds on the spawn point's own scale: piece 0 reaches 1.5 * 1.3 = 1.95 times
    // it, the others 1.3 times. Piece i starts 0.3 * i seconds late.
    AnimationController().ScaleMove(*this, Ref<Transform>(&copy.transform()),
                                    base * (i == 0 ? BigPiece : 1.0f) * PieceScale, GrowSpeed, {},
                                    GrowStagger * static_cast<float>(i), kivro::Effect::Appear);
    if (auto* r = copy.Get<engine::SpriteRenderer>()) r->sprite = record.sprites[i];
    // CondtionThisTo compares this number with the place's name, so a piece can be placed only
    // where a place is called "0", "1" and so on to match.
    copy.name = std::to_string(i);
    drugObjects.push_back(std::make_shared<DrugObject>(Ref<Transform>(&copy.transform()), position, test, targets,
                                                       Ref<engine::Component>(this), drop));
  }
  AnimationController().RundomSort(drugObjects, 0);

  if (HowToPlay) kivro::TransformHintSetup(*HowToPlay, kivro::TransformsOf(drugObjects), places, CondtionThisTo);
  // Must come after the level is built and before its last drop, since that drop calls GetGameSet,
  // which looks up `level` again.
  ++level;
}

void SceneController::ConditionThisAction(Transform& place, Transform& piece) {
  --number;
  world().Destroy(piece.object());
  // GetGameSet does not touch the sprites of the places, so this picture stays into the next level
  // until another piece lands here.
  if (auto* r = place.object().Get<engine::SpriteRenderer>()) r->sprite = sandwich;
  // Since the next level is built inside this call, the effect below sounds after the new pieces
  // have been spawned or, at the end of the table, after Party has requested the win effect.
  if (number <= 0) GetGameSet();
  kivro::PlayEffect(kivro::Effect::Right);
}

void SceneController::Party() {
  kivro::PlayEffect(kivro::Effect::Win);
  if (partyScreenTransform) partyScreenTransform->object().SetActive(true);
}

}  // namespace BigSmall::Sandwich
