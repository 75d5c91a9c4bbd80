/*
 * Builds one set of dishes at a time from the sprite table and goes on to the next as right drops
 * come in. GetGameStart gives each dish a name test and a drop action; the action counts setNumber
 * down, and at zero LoadGame starts the fade and builds the next level in the same call. Fading
 * and new dishes are thus in the scene together, while drugObjects and placed cover only the
 * running level. When no further set can be built, gameEnd is raised, which leads to GameEnd.
 */
#include "games/classic/food_menu/food_menu_game.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace Game11 {
namespace {

using engine::Ref;
using engine::Transform;

constexpr float ShrinkSpeed = 2;  // 0.25 s

}  // namespace

void SceneController::Start() {
  BaseStart();
  instance = this;
  if (engine::Object* table = world().FindWithTag("Table")) tableSprites = table->Get<TableSprite>();
  GetGameStart();
  Ref<SceneController> self(this);
  gameEnd.Add([self] {
    if (self) self->GameEnd();
  });
}

void SceneController::Update() {
  kivro::StepDraggables(drugObjects);
  BaseUpdate();
}

void SceneController::GetGameStart() {
  const auto set = tableSprites ? tableSprites->GetSet(level) : std::nullopt;
  if (!set || set->empty() || parentPosition.size() < 2 || !parentPrefab) {
    // The end of the table and a scene without prefab or spawn points both leave here. The flag is
    // set before the event goes out, so a later call returns without raising it again.
    if (!ended) {
      ended = true;
      engine::log::Debug("GameEnd");
      gameEnd();
    }
    return;
  }
  setNumber = static_cast<int>(set->size());
  Ref<SceneController> self(this);
  const auto test = [](Transform& target, Transform& dragged) { return ConditionThis(target, dragged); };
  const auto rightDrop = [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionActionThis(target, dragged);
  };
  auto places = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& p : hidenObjects) places->push_back(std::make_shared<kivro::PlaceObject>(p));

  auto& random = world().random;
  int slot = 0;
  for (size_t i = 0; i < set->size(); ++i) {
    const int r = random.Range(0, 2);
    // The second dish takes the point that the first did not: after a first draw of 1, a second
    // draw of 1 becomes 0, and a draw of 0 stays 0.
    slot = (i == 1 && r == slot) ? 1 - r : r;
    const engine::SpritePtr& sprite = (*set)[i];
    engine::Object& dish =
        world().Instantiate(parentPrefab->object(), parentPosition[static_cast<size_t>(slot)]->position(),
                            engine::Quat(1, 0, 0, 0), nullptr);
    if (auto* renderer = dish.Get<engine::SpriteRenderer>()) renderer->sprite = sprite;
    if (auto* box = dish.Get<engine::BoxCollider2D>(); box && sprite) {
      // A centred pivot gives no offset; a pivot of (0.5, 0) on a picture of size (2, 4) gives (0,
      // 2).
      box->size = sprite->size;
      // The collider covers the picture whatever its pivot.
      box->offset = (engine::Vec2(0.5f) - sprite->pivot) * sprite->size;
    }
    dish.name = std::to_string(i);
    // Gives 1.1 for dish 0 and 1.7 * 1.1 = 1.87 for the other.
    dish.transform().localScale = engine::Vec3(i == 0 ? SmallScale : BigFactor * SmallScale);
    auto item = std::make_shared<Game6::DrugObject>(Ref<Transform>(&dish.transform()), dish.transform().position(),
                                                    test, places, Ref<engine::Component>(this), rightDrop);
    item->gridSize = DropRadius;
    drugObjects.push_back(item);
  }
  const kivro::Animation::AnimationController toolbox;
  // LoadGame empties the list before it calls this method, so index 0 is the small dish of this
  // level and not one that is fading out.
  for (size_t i = 0; i < drugObjects.size(); ++i) toolbox.MoveTransfromInsted(*drugObjects[i], *drugObjects[0]);

  if (HowToPlay) {
    kivro::TransformHintSetup(
        *HowToPlay, kivro::TransformsOf(drugObjects), hidenObjects,
        [](Transform& place, Transform& dish) { return place.object().name == dish.object().name; });
  }
  // Raised only after a level is built, so the early return above leaves the index as it was.
  level += 1;
}

bool SceneController::ConditionThis(Transform& target, Transform& dragged) {
  return target.object().name == dragged.object().name;
}

void SceneController::ConditionActionThis(Transform& /*target*/, Transform& dragged) {
  // Each dish of the running level counts once, however often its placement is reported.
  bool current = false;
  // A dish that is already fading is no longer in drugObjects, so a late report of it cannot count
  // against the new level.
  for (const auto& d : drugObjects) current = current || d->transform.Get() == &dragged;
  if (!current || std::ranges::find(placed, &dragged) != placed.end()) return;
  placed.push_back(&dragged);
  const kivro::Animation::AnimationController toolbox;
  toolbox.ScaleMove(*this, Ref<Transform>(&dragged), engine::Vec3(PlacedScale), ShrinkSpeed);
  setNumber -= 1;
  // With two dishes the count goes 2, 1, 0. LoadGame sets setNumber anew for the next set, so the
  // value must not be taken for the old level's after this call.
  if (setNumber <= 0) LoadGame();
  showAnsw->showAnsw = false;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
}

void SceneController::LoadGame() {
  // The sum stays on the left because size() - 1 would wrap to a huge number on an empty list. Two
  // dishes give one pass, over dishes 0 and 1.
  for (size_t i = 0; i + 1 < drugObjects.size(); ++i) {
    sp = drugObjects[i]->transform ? drugObjects[i]->transform->object().Get<engine::SpriteRenderer>() : nullptr;
    vp =
        drugObjects[i + 1]->transform ? drugObjects[i + 1]->transform->object().Get<engine::SpriteRenderer>() : nullptr;
    // The callback runs long after this loop, when sp and vp may hold other renderers, so it
    // captures its own copies.
    const Ref<engine::SpriteRenderer> first = sp, second = vp;
    StartRoutine(objColorA(first, second, [first, second] {
      if (first) engine::World::Current().Destroy(first->object());
      if (second) engine::World::Current().Destroy(second->object());
    }));
  }
  // The routines hold what they need for the fade. An address left in placed could match a later
  // dish that gets the same memory, and that dish would then never count.
  drugObjects.clear();
  placed.clear();
  GetGameStart();
}

// Alpha falls by the frame time, so a dish that starts at 1 is gone after about one second. The
// first dish alone sets the length; if its renderer is missing, its alpha starts at 0 and the
// action runs at once.
engine::Routine SceneController::objColorA(Ref<engine::SpriteRenderer> first, Ref<engine::SpriteRenderer> second,
                                           std::function<void()> action) {
  engine::Color a = first ? first->color : engine::Color(1, 1, 1, 0);
  engine::Color b = second ? second->color : engine::Color(1, 1, 1, 0);
  while (a.a > 0) {
    const float dt = engine::World::Current().time.deltaTime;
    a.a -= dt;
    b.a -= dt;
    // Either dish can be destroyed between two frames, so both are tested on every pass; the loop
    // itself counts on the local colour and still ends.
    if (first) first->color = a;
    if (second) second->color = b;
    co_await engine::wait::NextFrame{};
  }
  if (action) action();
}

void SceneController::GameEnd() {
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Win, false);
  if (HowToPlay) HowToPlay->object().SetActive(false);
  if (partyTransfrom) partyTransfrom->object().SetActive(true);
}

}  // namespace Game11
