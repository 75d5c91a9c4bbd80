/*
 * Lays out three foods and three clouds per set, matches foods to slots by sprite name and
 * replaces the whole table after the third match. CreateMeel makes the draggable foods and
 * CreateClouds shuffles the same sprites over the heads and renames the slots to suit. A right
 * drop reaches ConditionThisAction, which counts it in numberGet and raises set_end at three;
 * Get_Set then clears the table and lays out the next set, or raises game_end after a pause. Foods
 * must be made before clouds, because CreateClouds passes them on to the hint.
 */
#include "games/classic/feeding/feeding_game.h"

#include <utility>

#include "engine/log.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "shell/animation_controller.h"
#include "shell/effect_player.h"

namespace Game4 {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;
using kivro::Animation::SortingType;
using kivro::Animation::TransformRef;

// Both the number of sprites cut from the table for a set and the number of matches that completes
// it, so the two cannot drift apart.
constexpr int SetSize = 3;
constexpr float FoodStartScale = 0.001f;
constexpr float FoodScale = 1.5f;  // in the row; a matched food settles to 1
constexpr float CloudScale = 1.2f;
constexpr float GrowSpeed = 5;
constexpr float FoodInterval = 0.1f;
constexpr float FoodWait = 1;
constexpr float CloudInterval = 0.5f;
constexpr float CloudWait = 0.5f;
constexpr float ClearFoodWait = 0.5f;
constexpr float ClearCloudWait = 0.1f;
constexpr float EndDelaySeconds = 2;
constexpr float HintWait = 5;

}  // namespace

std::string SecondPart(const std::string& name) {
  const size_t first = name.find('_');
  if (first == std::string::npos) return {};
  const size_t next = name.find('_', first + 1);
  return name.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
}

std::optional<std::vector<engine::SpritePtr>> TableSprite::GetSet(int index) const {
  if (index < 0) return std::nullopt;
  // With 7 sprites, index 1 starts at 3 and ends before 6, so it is returned; index 2 would need 9
  // sprites and gives none. Left-over sprites at the end of the table are thus ignored, and none
  // is the signal that the game is over.
  const size_t first = static_cast<size_t>(index) * SetSize;
  if (first + SetSize > sprites.size()) return std::nullopt;
  return std::vector<engine::SpritePtr>(sprites.begin() + static_cast<std::ptrdiff_t>(first),
                                        sprites.begin() + static_cast<std::ptrdiff_t>(first + SetSize));
}

// The transform and controller are copied into the base class, not moved, and the transform is
// needed again in the body. There the parameters hide the members of the same name, hence this->.
ParentObject::ParentObject(Ref<engine::Transform> transform, engine::Vec3 startPosition, std::string name,
                           ConditionTo conditionTo, kivro::PlaceList placeObjects, Ref<engine::Component> controller,
                           ConditionAction conditionAction)
    : DragebleObject(transform, startPosition, std::move(conditionTo), std::move(placeObjects), controller,
                     std::move(conditionAction)),
      name(std::move(name)) {
  this->transform = transform;
  this->startPosition = startPosition;
}

void SceneController::Start() {
  BaseStart();
  instance = this;
  if (engine::Object* table = world().FindWithTag("Table")) tableSprites = table->Get<TableSprite>();
  if (const auto set = tableSprites ? tableSprites->GetSet(level) : std::nullopt) {
    CreateMeel(*set);
    CreateClouds(*set);
  }
  Ref<SceneController> self(this);
  // Both handlers check self first, so an event raised after the controller is gone does nothing.
  set_end.Add([self] {
    if (self) self->Get_Set();
  });
  game_end.Add([self] {
    if (self) self->GameEnd();
  });
}

void SceneController::Update() {
  kivro::StepDraggables(parentObjects);
  BaseUpdate();
}

// Looks a food up by the address of its transform. The pointer is borrowed from parentObjects, and
// foods of a cleared set are no longer found.
ParentObject* SceneController::FoodOf(const Transform& t) const {
  for (const auto& food : parentObjects)
    if (food->transform.Get() == &t) return food.get();
  return nullptr;
}

void SceneController::CreateMeel(const std::vector<engine::SpritePtr>& set) {
  auto places = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& slot : hidenObjects) places->push_back(std::make_shared<kivro::PlaceObject>(slot));
  Ref<SceneController> self(this);
  const auto test = [self](Transform& target, Transform& dragged) {
    return self && self->ConditionThis(target, dragged);
  };
  const auto rightDrop = [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionThisAction(target, dragged);
  };
  const float n = static_cast<float>(set.size());
  std::vector<TransformRef> grow;
  for (size_t j = 0; j < set.size(); ++j) {
    if (!meelPrefab) break;
    // With three foods, j - 0.25 * n gives -0.75, 0.25 and 1.25. For ofset 4 and multiplayOfset 1
    // the foods therefore stand at x = -4, 0 and 4.
    const engine::Vec3 at{ofset * (static_cast<float>(j) - 0.25f * n) - multiplayOfset, y, 0};
    engine::Object& food = world().Instantiate(meelPrefab->object(), at, engine::Quat(1, 0, 0, 0), nullptr);
    if (auto* r = food.Get<engine::SpriteRenderer>()) r->sprite = set[j];
    food.name = "meel_" + std::to_string(j);
    food.transform().localScale = engine::Vec3(FoodStartScale);
    // Matching uses the sprite's name stored here, not the object's name "meel_0", "meel_1" and so
    // on, which only tells the position in the row.
    parentObjects.push_back(std::make_shared<ParentObject>(Ref<Transform>(&food.transform()), at,
                                                           set[j] ? set[j]->name : std::string(), test, places,
                                                           Ref<engine::Component>(this), rightDrop));
    grow.emplace_back(&food.transform());
  }
  AnimationController().ArrayScaleAnimation(grow, SortingType::byX, *this, engine::Vec3(FoodScale), GrowSpeed, false,
                                            FoodInterval, FoodWait, -1);
}

// Entries are only swapped, so the clouds show exactly the foods of the row, each as often as
// before. An empty list is left alone.
void SceneController::RandomSort(std::vector<engine::SpritePtr>& sprites) {
  auto& random = world().random;
  const int n = static_cast<int>(sprites.size());
  for (int i = 0; i < n; ++i)
    std::swap(sprites[static_cast<size_t>(i)], sprites[static_cast<size_t>(random.Range(0, n))]);
}

void SceneController::CreateClouds(const std::vector<engine::SpritePtr>& set) {
  std::vector<engine::SpritePtr> shuffled = set;
  RandomSort(shuffled);
  std::vector<TransformRef> grow;
  // Stops at the shortest of the three lists, so a cloud is made only where there is both a head
  // and a slot for it.
  for (size_t i = 0; i < shuffled.size() && i < headsTransfrom.size() && i < hidenObjects.size(); ++i) {
    if (!cloudPrefab || !headsTransfrom[i]) break;
    const std::string name = shuffled[i] ? shuffled[i]->name : std::string();
    engine::Object& cloud =
        world().Instantiate(cloudPrefab->object(), headsTransfrom[i]->position(), engine::Quat(1, 0, 0, 0), nullptr);
    if (cloud.transform().childCount() > 0)
      if (auto* r = cloud.transform().GetChild(0).object().Get<engine::SpriteRenderer>()) r->sprite = shuffled[i];
    cloud.name = "Cloud_" + name;
    // Ties slot i to the food in cloud i: "Hiden_apple" is read back as "apple" by SecondPart. The
    // slots are reused, so each set must rename them. A sprite name with "_" would be cut short,
    // "red_apple" to "red", and its food would fit nowhere.
    if (hidenObjects[i]) hidenObjects[i]->object().name = "Hiden_" + name;
    cloud.transform().localScale = engine::Vec3(0.0f);
    cloudsObjects.emplace_back(&cloud.transform());
    grow.emplace_back(&cloud.transform());
  }
  AnimationController().ArrayScaleAnimation(grow, SortingType::byX, *this, engine::Vec3(CloudScale), GrowSpeed, false,
                                            CloudInterval, CloudWait, -1);
  std::vector<Ref<Transform>> foods;
  for (const auto& food : parentObjects) foods.push_back(food->transform);
  Ref<SceneController> self(this);
  HowToPlayInit(
      foods, hidenObjects,
      [self](Transform& place, Transform& dragged) {
        const ParentObject* food = self ? self->FoodOf(dragged) : nullptr;
        return food != nullptr && SecondPart(place.object().name) == food->name;
      },
      HintWait);
}

// The slot's name is read at the moment of the test, so foods made before CreateClouds renames the
// slots are still judged by the new names.
bool SceneController::ConditionThis(Transform& target, Transform& dragged) const {
  const ParentObject* food = FoodOf(dragged);
  return food != nullptr && SecondPart(target.object().name) == food->name;
}

void SceneController::ConditionThisAction(Transform& /*target*/, Transform& dragged) {
  // The match happens here, once the food has landed: a food that was only picked up and let go
  // elsewhere neither counts nor takes its cloud away.
  ParentObject* food = FoodOf(dragged);
  // A food counts once: after its match the flag is down, and a further call for it leaves
  // numberGet unchanged.
  if (food == nullptr || !food->active) return;
  food->active = false;
  const AnimationController toolbox;
  for (const auto& cloud : cloudsObjects)
    if (cloud && SecondPart(cloud->object().name) == food->name)
      toolbox.ScaleMove(*this, cloud, engine::Vec3(0.0f), GrowSpeed);
  toolbox.ScaleMove(*this, food->transform, engine::Vec3(1.0f), GrowSpeed);
  numberGet += 1;
  if (numberGet == SetSize) {
    // This leads to ClearTable, which empties parentObjects and cloudsObjects. The loop over the
    // clouds and all use of food must therefore be finished by now, as the pointer may no longer
    // be valid afterwards.
    set_end();
    numberGet = 0;
  }
  showAnsw->showAnsw = false;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
}

// Raises level before asking for the set, so the table just finished is cleared even when nothing
// follows it. Without a next set, game_end comes after two seconds, which gives the last foods and
// clouds time to start shrinking.
void SceneController::Get_Set() {
  engine::log::Debug("Next");
  level += 1;
  ClearTable();
  if (const auto set = tableSprites ? tableSprites->GetSet(level) : std::nullopt) {
    CreateMeel(*set);
    CreateClouds(*set);
    return;
  }
  Ref<SceneController> self(this);
  AnimationController().WaitFor(
      *this,
      [self] {
        if (self) self->game_end();
      },
      EndDelaySeconds);
}

void SceneController::ClearTable() {
  std::vector<TransformRef> foods;
  // The transforms are collected before parentObjects is emptied, since the animation still needs
  // them. Emptying the list at once keeps Update from stepping the old foods and lets CreateMeel
  // start a fresh row while they shrink.
  for (const auto& food : parentObjects) foods.push_back(food->transform);
  parentObjects.clear();
  const AnimationController toolbox;
  // The waits overlap with the next layout on purpose of order: old foods wait 0.5 and new ones 1,
  // old clouds 0.1 and new ones 0.5, so the old table begins to go before the new one grows.
  toolbox.ArrayScaleAnimation(foods, SortingType::byX, *this, engine::Vec3(0.0f), GrowSpeed, true, FoodInterval,
                              ClearFoodWait, kivro::Effect::Appear);
  toolbox.ArrayScaleAnimation(cloudsObjects, SortingType::byX, *this, engine::Vec3(0.0f), GrowSpeed, true,
                              CloudInterval, ClearCloudWait, -1);
  drugObject = nullptr;
  cloudsObjects.clear();
}

// Bound to game_end in Start, so it answers the same event as the handlers added through
// AddGameEnd.
void SceneController::GameEnd() { kivro::EndGame(partyTransfrom); }

}  // namespace Game4
