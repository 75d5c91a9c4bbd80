/*
 * Plays the robot levels: GameSet turns the next robot in on the planet, takes its children as
 * slots and spawns the level's tiles. A tile fits a slot when their sprites have the same name;
 * ConditionAction then attaches it to the slot and counts `number` down, and at zero GameSet runs
 * again after a pause. PlanetRotate is a routine that spreads the turn over frames and exchanges
 * the robots partway, taking the new one out of `sets`. With no set left for `level`, Party shows
 * the celebration and turns in one more robot.
 */
#include "games/colours_shapes_sizes/robots/robots_game.h"

#include <cmath>
#include <numbers>

#include "engine/world.h"
#include "framework/game_helpers.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace Shapes::Robots {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

constexpr float StartScale = 0.01f;
constexpr float GrownScale = 1.1f;
constexpr float GrowSpeed = 2;  // 0.25 s
constexpr float GrowStagger = 0.2f;
constexpr float PopScale = 1.5f;
constexpr float PopSpeed = 4;  // 0.5 s each way
constexpr float PopWait = 0.5f;
constexpr float NextLevelWait = 2;  // seconds of real time
constexpr float QuarterTurn = std::numbers::pi_v<float> / 2;
constexpr int TurningOrder = 5;
constexpr int RestingOrder = -3;

engine::SpriteRenderer* Look(Transform& t) { return t.object().Get<engine::SpriteRenderer>(); }

}  // namespace

DrugObject::DrugObject(Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList places, Ref<engine::Component> host, ConditionAction conditionAction)
    : DragebleObject(transform, startPosition, std::move(conditionTo), std::move(places), host,
                     std::move(conditionAction)) {
  spellNameFindType = kivro::SpellNameFindType::bySpriteName;
}

bool SceneController::ConditionTo(Transform& target, Transform& dragged) {
  // A missing renderer or sprite on either side counts as no match. The test is symmetric, so the
  // hint setup in GameSet can pass its two arguments in the other order.
  auto* a = Look(target);
  auto* b = Look(dragged);
  return a && b && a->sprite && b->sprite && a->sprite->name == b->sprite->name;
}

void SceneController::Start() {
  BaseStart();
  instance = this;
  tableSprite = object().Get<TableSprite>();
  GameSet();
}

void SceneController::GameSet() {
  drugObjects.clear();
  const auto set = tableSprite ? tableSprite->GetSet(level) : std::nullopt;
  if (!set || set->empty()) {
    Party();
    return;
  }
  const Shapes::Robots::GameSet& record = set->front();
  number = static_cast<int>(record.tiles.size());
  if (!sets || sets->childCount() == 0 || !prefabTile) return;
  // Child 0 is the next robot in line, because PlanetRotate reparents the previous one from `sets`
  // to the planet. The slots are read from the robot here, while its turn is only beginning.
  Transform& robot = sets->GetChild(0);
  StartRoutine(PlanetRotate(Ref<SceneController>(this), Ref<Transform>(&robot), false, 0, {}, 0));
  objPlace.clear();
  for (int c = 0; c < robot.childCount(); ++c) objPlace.emplace_back(&robot.GetChild(c));

  Ref<SceneController> self(this);
  const auto test = [](Transform& target, Transform& dragged) { return ConditionTo(target, dragged); };
  const auto drop = [self](Transform& slot, Transform& tile) {
    if (self) self->ConditionAction(slot, tile);
  };
  auto slots = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& slot : objPlace) slots->push_back(std::make_shared<kivro::PlaceObject>(slot));
  for (size_t i = 0; i < record.tiles.size(); ++i) {
    const engine::Vec3 position =
        i < tilesPosition.size() && tilesPosition[i] ? tilesPosition[i]->position() : engine::Vec3(0.0f);
    engine::Object& copy = world().Instantiate(prefabTile->object(), position, engine::Quat(1, 0, 0, 0));
    if (auto* r = Look(copy.transform())) r->sprite = record.tiles[i];
    copy.transform().localScale = engine::Vec3(StartScale);
    // Tiles grow one after another: tile 0 starts at once, tile 1 after 0.2 s, tile 2 after 0.4 s,
    // each ending at scale 1.1.
    AnimationController().ScaleMove(*this, Ref<Transform>(&copy.transform()), engine::Vec3(GrownScale), GrowSpeed, {},
                                    static_cast<float>(i) * GrowStagger);
    drugObjects.push_back(std::make_shared<DrugObject>(Ref<Transform>(&copy.transform()), position, test, slots,
                                                       Ref<engine::Component>(this), drop));
  }
  AnimationController().RundomSort(drugObjects, 0);

  if (HowToPlay)
    kivro::TransformHintSetup(
        *HowToPlay, kivro::TransformsOf(drugObjects), objPlace,
        [](engine::Transform& place, engine::Transform& item) { return ConditionTo(item, place); });
  ++level;
}

engine::Routine SceneController::PlanetRotate(Ref<SceneController> host, Ref<Transform> robot, bool change, int sort,
                                              std::function<void()> action, float wait) {
  if (!host || !host->planet || !robot) co_return;
  Ref<Transform> planet = host->planet;
  if (auto* r = Look(*robot)) r->sortingOrder = sort == 0 ? TurningOrder : sort;
  float tau = 0;
  float angle = 0;
  // `tau` is elapsed time used as an angle in radians, so the loop lasts about 1.57 s. The sine
  // makes the turn fast at first and slow at the end: after about 0.52 s it is 0.5 and the planet
  // has turned 180 degrees, and the other half takes about twice as long.
  while (tau <= QuarterTurn) {
    if (!planet || !robot) co_return;
    const float s = std::sin(tau);
    planet->SetEulerAngles({0, 0, angle});
    angle = s * 360;
    tau += host ? host->world().time.deltaTime : QuarterTurn;
    // The exchange happens once, on the first frame past the half turn, when the scale below is
    // close to zero and the jump from one robot to the other hardly shows.
    if (s > 0.5f && !change) {
      robot->object().SetActive(true);
      if (planet->childCount() > 0) {
        Transform& old = planet->GetChild(0);
        robot->SetPosition(old.position());
        robot->SetRotation(old.rotation());
        // Detached before Destroy and before the new robot is attached, so that child 0 of the
        // planet, which the scaling below works on, is the new robot.
        old.SetParent(nullptr);
        host->world().Destroy(old.object());
      }
      robot->SetParent(planet.Get());
      change = true;
    }
    // The scale falls from 1 to 0 and rises back to 1: s = 0.25 gives 0.5 for the old robot, s =
    // 0.5 gives 0, and s = 0.75 gives 0.5 for the new one.
    if (planet->childCount() > 0) planet->GetChild(0).localScale = engine::Vec3(2 * std::abs(s - 0.5f));
    co_await engine::wait::NextFrame{};
  }
  if (!planet) co_return;
  // The loop ends on whatever angle its last frame set, so the full turn is completed here by
  // hand, and the scale likewise.
  planet->SetEulerAngles({0, 0, 0});
  if (planet->childCount() > 0) {
    Transform& shown = planet->GetChild(0);
    shown.localScale = engine::Vec3(1.0f);
    if (auto* r = Look(shown)) r->sortingOrder = sort == 0 ? RestingOrder : sort;
  }
  if (wait > 0) co_await engine::wait::Seconds{wait};
  if (action) action();
}

void SceneController::ConditionAction(Transform& slot, Transform& tile) {
  Ref<Transform> moved(&tile);
  Ref<SceneController> self(this);
  AnimationController().ScaleMove(*this, moved, engine::Vec3(PopScale), PopSpeed);
  // The shrink back to 1 is delayed by the half second that the growth to 1.5 takes, so the two
  // scalings follow each other instead of competing.
  AnimationController().ScaleMove(*this, moved, engine::Vec3(1.0f), PopSpeed, {}, PopWait);
  // As a child of the slot the tile belongs to the robot, and so turns and shrinks with it when
  // the next one comes in.
  tile.SetParent(&slot);
  --number;
  if (number == 0)
    AnimationController().WaitFor(
        *this,
        [self] {
          if (self) self->GameSet();
        },
        NextLevelWait);
  kivro::PlayEffect(kivro::Effect::Right);
}

void SceneController::Party() {
  kivro::PlayEffect(kivro::Effect::Win);
  kivro::ReportGameEnd();
  if (partyScreenTransform) partyScreenTransform->object().SetActive(true);
  // Passing TurningOrder instead of 0 keeps this last robot at order 5 after the turn, where a
  // level's robot drops to -3.
  if (sets && sets->childCount() > 0)
    StartRoutine(
        PlanetRotate(Ref<SceneController>(this), Ref<Transform>(&sets->GetChild(0)), false, TurningOrder, {}, 0));
}

}  // namespace Shapes::Robots
