/*
 * Lays out draggable toppings from the level table, attaches each correctly dropped one to the
 * pizza and plays the ending. Start calls CreateBoard, which fills tileObjects and the place list;
 * Update then steps the drags, with ConditionThis as their drop test and ConditionThisAction as
 * their drop action. numberChilds counts down in that action, and the drop that finds it used up
 * raises gameEnd, which leads through OnGameEnd to GameEnd and the rolling pizza. Callbacks and
 * coroutines hold Ref handles and test them before use, since the controller or a piece may be
 * gone by then.
 */
#include "games/classic/pizza/pizza_game.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/log.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "shell/animation_controller.h"
#include "shell/camera_aspect.h"
#include "shell/effect_player.h"

namespace Game7 {
namespace {

using engine::Ref;
using engine::Transform;

constexpr int TileSortingOrder = -9;
// 36 steps of 10 degrees make one full turn of 360 degrees when each step is taken whole.
constexpr int SpinSteps = 36;
constexpr float SpinStepDegrees = 10;
constexpr float RollStepDegrees = 3;
constexpr float RollDistance = 50;
constexpr float RollSpeed = 5;
/// Frames per second that the turn steps are measured at.
constexpr float StepRate = 30;

/// `from` turned towards `from` + `degrees` about z, by 30 × the frame's duration (clamped).
engine::Quat TurnStep(engine::Quat from, float degrees) {
  const float dt = engine::World::Current().time.deltaTime;
  const engine::Quat to = from * glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 0, 1));
  // The factor is the share of the turn taken this frame: at 60 frames per second it is 0.5, so a
  // 10-degree step turns 5 degrees. At 30 or fewer the clamp holds it at 1, so a long frame cannot
  // overshoot the target.
  return glm::slerp(from, to, std::clamp(StepRate * dt, 0.0f, 1.0f));
}

}  // namespace

TileObject::TileObject(Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList placeObjects, int gridSize, Ref<engine::Component> controller,
                       ConditionAction conditionAction)
    : DragebleObject(transform, startPosition, std::move(conditionTo), std::move(placeObjects),
                     static_cast<float>(gridSize), std::move(conditionAction), controller) {
  this->gridSize = static_cast<float>(gridSize);
  detectionsize = 1;
  scaleMove = true;
  phisicsDetection = false;
}

void SceneController::Start() {
  BaseStart();
  instance = this;
  if (engine::Object* table = world().FindWithTag("Table")) tableSprites = table->Get<TableSprite>();
  if (tableSprites) CreateBoard(tableSprites->sprites);
}

void SceneController::Update() {
  kivro::StepDraggables(tileObjects);
  BaseUpdate();
}

// Reorders the passed vector in place, and Start passes the table's own list. numberChilds starts
// one below the count: with eight toppings, seven drops bring it from 7 to 0 and the eighth ends
// the game.
void SceneController::CreateBoard(std::vector<engine::SpritePtr>& sprites) {
  numberChilds = static_cast<int>(sprites.size()) - 1;
  Ref<SceneController> self(this);
  gameEnd.Add([self] {
    if (self) self->OnGameEnd();
  });
  auto& random = world().random;
  // Swapping with the front entry only changes the order, so each picture still gets exactly one
  // tile.
  for (size_t i = 0; i < sprites.size(); ++i)
    if (random.Range(0, 2) == 1) std::swap(sprites[i], sprites[0]);

  const auto test = [self](Transform& target, Transform& dragged) {
    return self && self->ConditionThis(target, dragged);
  };
  const auto rightDrop = [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionThisAction(target, dragged);
  };
  for (size_t i = 0; i < sprites.size(); ++i) {
    // The first four toppings fill the first column and the rest the second: i = 5 gives column 3
    // and row 1, one ofset below the top.
    const float column = i < 4 ? 0.0f : ColumnOffset;
    const float row = static_cast<float>(i < 4 ? i : i - 4);
    const engine::Vec3 at{ofsetMultiplay.x + column, ofsetMultiplay.y - row * ofset, ofsetMultiplay.z};
    engine::Object& tile = world().Instantiate(*tilePrefab, at, engine::Quat(1, 0, 0, 0), nullptr);
    tile.transform().localScale = engine::Vec3(TileScale);
    const std::string name = sprites[i] ? sprites[i]->name : std::string();
    // The name is the matching key that ConditionThis compares with the names of the places under
    // level.
    tile.name = name;
    if (auto* r = tile.Get<engine::SpriteRenderer>()) {
      r->sortingOrder = TileSortingOrder;
      r->sprite = sprites[i];
    }
    // The place list is still empty at this point. Every tile is given the same shared list, so
    // the places must be appended to it below; putting a new list in its place would not reach the
    // tiles.
    tileObjects.push_back(std::make_shared<TileObject>(Ref<Transform>(&tile.transform()), tile.transform().position(),
                                                       test, placeObjects, 1, Ref<engine::Component>(this), rightDrop));
  }
  if (level)
    for (int k = 0; k < level->childCount(); ++k)
      placeObjects->push_back(std::make_shared<kivro::PlaceObject>(Ref<Transform>(&level->GetChild(k))));

  if (!HowToPlay) return;
  std::vector<Ref<Transform>> places;
  for (const auto& p : *placeObjects) places.push_back(p->Transform());
  kivro::TransformHintSetup(
      *HowToPlay, kivro::TransformsOf(tileObjects), places,
      [self](Transform& place, Transform& item) { return self && self->ConditionThis(place, item); });
}

bool SceneController::ConditionThis(Transform& target, Transform& dragged) const {
  engine::log::Debug("{}?{}", target.object().name, dragged.object().name);
  return target.object().name == dragged.object().name;
}

void SceneController::ConditionThisAction(Transform& /*target*/, Transform& dragged) {
  // A piece joins the pizza once; a second report of the same placement changes nothing.
  if (pizza && dragged.parent() == pizza.Get()) return;
  // The callback hands over only a transform, so the tile that owns it is found by address.
  for (const auto& t : tileObjects)
    if (t->transform.Get() == &dragged) t->active = false;
  showAnsw->showAnsw = false;
  if (pizza) dragged.SetParent(pizza.Get(), true);
  if (auto* r = dragged.object().Get<engine::SpriteRenderer>()) r->sortingOrder = TileSortingOrder;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
  // Tested before the decrement: at 1 the piece still spins and leaves 0, and the next piece takes
  // the other branch, without a spin. ended_ keeps gameEnd from being raised twice.
  if (numberChilds >= 1) {
    StartRoutine(rotateObjDrop(Ref<Transform>(&dragged)));
    numberChilds -= 1;
  } else if (!ended_ && !gameEnd.empty()) {
    ended_ = true;
    gameEnd();
  }
  engine::log::Debug("drop{}", dragged.object().name);
}

void SceneController::OnGameEnd() {
  engine::log::Debug("GameEnd");
  GameEnd();
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Win, false);
}

void SceneController::GameEnd() {
  for (const auto& t : FullLevel)
    if (t)
      if (auto* r = t->object().Get<engine::SpriteRenderer>()) r->SetEnabled(false);
  // Runs as a coroutine, so the switch to the party below does not wait for the pizza to arrive.
  StartRoutine(pizzaRoll(Ref<SceneController>(this)));
  if (party && party->childCount() > 0)
    if (auto* camera = engine::Camera::main())
      if (auto* aspect = camera->object().Get<kivro::CameraAspect>())
        aspect->background = Ref<Transform>(&party->GetChild(0));
  if (level) level->object().SetActive(false);
  if (party) party->object().SetActive(true);
  if (HowToPlay) HowToPlay->object().SetActive(false);
}

engine::Routine SceneController::rotateObjDrop(Ref<Transform> piece) {
  if (!piece) co_return;
  const engine::Quat start = piece->rotation();
  // One step a frame, with the piece tested again after each wait because it may have been
  // destroyed meanwhile.
  for (int step = 1; step <= SpinSteps && piece; ++step) {
    engine::log::Debug("fral");
    piece->SetRotation(TurnStep(piece->rotation(), SpinStepDegrees));
    if (step == SpinSteps) {
      // The steps depend on frame time and need not add up to a full turn, so the last one
      // restores the saved rotation exactly.
      piece->SetRotation(start);
      co_return;
    }
    co_await engine::wait::NextFrame{};
  }
}

engine::Routine SceneController::pizzaRoll(Ref<SceneController> host) {
  if (!host || !host->pizza) co_return;
  // Set before the move starts, because the arrival callback clears it and that ends the loop
  // below.
  host->rolling_ = true;
  const engine::Vec3 to = host->pizza->position() - engine::Vec3(RollDistance, 0, 0);
  kivro::Animation::AnimationController().MoveTo(*host, host->pizza, to, RollSpeed, [host] {
    if (host) host->rolling_ = false;
  });
  // MoveTo shifts the pizza while this loop turns it, until arrival or until the controller or the
  // pizza is gone.
  while (host && host->rolling_ && host->pizza) {
    host->pizza->SetRotation(TurnStep(host->pizza->rotation(), RollStepDegrees));
    co_await engine::wait::NextFrame{};
  }
}

}  // namespace Game7
