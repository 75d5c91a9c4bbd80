/*
 * Runs the levels as a loop of callbacks. GetLevelStart sets up the level's two targets, two
 * clouds and the thing on each cloud, and gives each thing ConditionThis and CodtitionAction. The
 * action places the thing or changes the animal's picture, and after the second placement
 * ClearState removes the clouds and calls GetLevelStart again. The level index is raised at the
 * end of a build, so all steps before that read the same table entry. After the last level gameEnd
 * is raised with a delay.
 */
#include "games/classic/goodnight/goodnight_game.h"

#include <glm/geometric.hpp>

#include "engine/log.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "shell/animation_controller.h"
#include "shell/audio_manager.h"
#include "shell/camera_aspect.h"
#include "shell/effect_player.h"
#include "shell/statistics.h"

namespace Game5 {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

constexpr float CloudStartScale = 0.1f;
constexpr float CloudGrowSpeed = 5;
constexpr float CloudInterval = 0.2f;
constexpr float CloudWait = 0.2f;
constexpr float ShrinkSpeed = 5;
constexpr float ItemSpeed = 20;
constexpr int PlacedOrder = -1;
constexpr float SmallLevelPause = 0.5f;
constexpr float EndPause = 2;
constexpr int BigPicture = 2;
constexpr int SmallPicture = 3;

/// The first "_"-separated word of a name.
std::string FirstWord(const std::string& name) { return name.substr(0, name.find('_')); }

}  // namespace

CloudChildObject::CloudChildObject(Ref<engine::Transform> transform, bool big, engine::Vec3 startPosition, int number,
                                   ConditionTo conditionTo, kivro::PlaceList placeObjects,
                                   Ref<engine::Component> controller, ConditionAction conditionAction)
    : DragebleObject(std::move(transform), startPosition, std::move(conditionTo), std::move(placeObjects),
                     std::move(controller), std::move(conditionAction)),
      big(big),
      number(number) {
  animated = false;
  // The parameter `transform` has been moved from by now, so the base's field is read through
  // `this`. The parent is remembered because a grab cuts the link to it.
  cloud = Ref<engine::Transform>(this->transform ? this->transform->parent() : nullptr);
  // Called at every grab, before the grab's bounce.
  drugStartAction = [this] {
    LeaveCloud();
    return true;
  };
}

void CloudChildObject::LeaveCloud() {
  // Only the first grab gets past this line; later the thing has no parent, and there is nothing
  // to take it off.
  if (!transform || transform->parent() == nullptr || transform->parent() != cloud.Get()) return;
  // Its own scale is its size on a grown cloud.
  const engine::Vec3 full = transform->localScale;
  // Keeping the world pose rewrites localScale, so `full` has to be read before. With the cloud at
  // 0.4 and an own scale of 1, the thing comes off at 0.4 and then grows to 1; on a grown cloud
  // the scale stays equal and no animation starts.
  transform->SetParent(nullptr, true);
  if (transform->localScale != full && mono) AnimationController().ScaleMove(*mono, transform, full, CloudGrowSpeed);
}

void SceneController::Start() {
  BaseStart();
  instance = this;
  if (engine::Object* table = world().FindWithTag("Table")) tableSprites = table->Get<TableSprite>();
  Ref<SceneController> self(this);
  gameEnd.Add([self] {
    if (self) self->OnGameEnd();
  });
  GetLevelStart();
}

void SceneController::Update() {
  kivro::StepDraggables(cloudChildObjects);
  BaseUpdate();
}

void SceneController::GetLevelStart() {
  StopHand();
  engine::log::Debug("{} {}", tableSprites ? tableSprites->setClouds.size() : 0, level);
  Ref<SceneController> self(this);
  // The table may hold more sets than Levels, or fewer; whichever limit comes first ends the game.
  // The index is also checked here for GetSet below, whose at() throws when it is out of range.
  if (level >= Levels || !tableSprites || static_cast<size_t>(level) >= tableSprites->setClouds.size()) {
    // Leaves the last placement on screen for EndPause before the celebration. The controller may
    // be gone by then, so the callback tests it first.
    AnimationController().WaitFor(
        *this,
        [self] {
          if (self && !self->gameEnd.empty()) self->gameEnd();
        },
        EndPause);
    return;
  }
  InitPlaces();
  SetClouds();
  std::vector<Ref<Transform>> grow;
  for (const auto& c : cloudObjects) grow.push_back(c.transform);
  // Only the clouds are animated. The things become their children in SetChilds below and grow
  // along with them.
  AnimationController().ArrayScaleAnimation(grow, kivro::Animation::SortingType::byY, *this, engine::Vec3(1.0f),
                                            CloudGrowSpeed, false, CloudInterval, CloudWait, kivro::Effect::Appear);
  const SetCloud& set = tableSprites->GetSet(level);
  // Two sprites make a plain level; a third or fourth is an animal's new picture and makes it a
  // changing one.
  chage = set.sprites.size() > 2;
  // Kept as a copy because the drop action needs the pictures later, when `level` already points
  // to the next set.
  setCloudCurent = set;
  deleteAfterChage = set.chage;
  SetChilds(set);
  level += 1;

  if (!HowToPlay) return;
  std::vector<Ref<Transform>> places;
  for (const auto& p : *placeObjects) places.push_back(p->Transform());
  kivro::TransformHintSetup(
      *HowToPlay, kivro::TransformsOf(cloudChildObjects), places,
      [self](Transform& place, Transform& item) { return self && self->ConditionThis(place, item); });
}

void SceneController::InitPlaces() {
  // The list is emptied, not replaced, since each draggable holds a pointer to this same list.
  placeObjects->clear();
  const auto at = static_cast<size_t>(level);
  // Level 0 takes the first target of each animal, level 1 the second. An animal with too few
  // targets adds no place.
  if (at < bigPlasesTransform.size())
    placeObjects->push_back(std::make_shared<kivro::PlaceObject>(bigPlasesTransform[at]));
  if (at < smallPlasesTransform.size())
    placeObjects->push_back(std::make_shared<kivro::PlaceObject>(smallPlasesTransform[at]));
}

void SceneController::SetClouds() {
  if (cloudPoints.size() < 2 || !bigCloudPrefab || !smallCloudPrefab) return;
  // One draw settles both clouds: 0 puts the small one at point 0 and the big one at point 1, and
  // 1 swaps them, so they cannot share a point.
  const int r = world().random.Range(0, 2);
  CreateCloud(*smallCloudPrefab, cloudPoints[static_cast<size_t>(r)]->position());
  CreateCloud(*bigCloudPrefab, cloudPoints[static_cast<size_t>(1 - r)]->position());
}

void SceneController::CreateCloud(engine::Object& prefab, engine::Vec3 position) {
  engine::Object& cloud = world().Instantiate(prefab, position, engine::Quat(1, 0, 0, 0), nullptr);
  cloud.transform().localScale = engine::Vec3(CloudStartScale);
  // "Big_Cloud" gives "Big". A name without an underscore is taken whole, and any other first word
  // makes a small cloud.
  cloudObjects.emplace_back(Ref<Transform>(&cloud.transform()), FirstWord(prefab.name) == "Big");
}

void SceneController::SetChilds(const SetCloud& set) {
  if (!cloudCildPrefab || set.sprites.size() < 2) return;
  // A copy: SetSprite appends to the lists that the loop does not read.
  const std::vector<CloudObject> clouds = cloudObjects;
  for (const auto& cloud : clouds)
    if (cloud.transform)
      SetSprite(set.sprites[cloud.big ? 0 : 1], *cloudCildPrefab, *cloud.transform, cloud.big, set.number);
}

void SceneController::SetSprite(const engine::SpritePtr& sprite, engine::Object& prefab, Transform& parent, bool big,
                                int number) {
  engine::Object& item = world().Instantiate(prefab, &parent);
  // Puts the thing at its cloud's origin, whatever position the prefab has.
  item.transform().localPosition = engine::Vec3(0.0f);
  if (auto* r = item.Get<engine::SpriteRenderer>()) r->sprite = sprite;
  item.name = std::string("Cloud_") + (big ? "1" : "0");
  Ref<SceneController> self(this);
  const auto test = [self](Transform& target, Transform& dragged) {
    return self && self->ConditionThis(target, dragged);
  };
  const auto action = [self](Transform& target, Transform& dragged) {
    if (self) self->CodtitionAction(target, dragged);
  };
  cloudChildObjects.push_back(std::make_shared<CloudChildObject>(Ref<Transform>(&item.transform()), big,
                                                                 item.transform().position(), number, test,
                                                                 placeObjects, Ref<engine::Component>(this), action));
  // Set after construction, as this constructor takes no radius.
  cloudChildObjects.back()->gridSize = big ? bigDropRadius : smallDropRadius;
}

// A transform that is not in the list gives the first item, and null comes back only for an empty
// list. A result other than null therefore does not prove that `dragged` is listed.
CloudChildObject* SceneController::Find(Transform& dragged) {
  for (const auto& item : cloudChildObjects)
    if (item->transform.Get() == &dragged) return item.get();
  return cloudChildObjects.empty() ? nullptr : cloudChildObjects.front().get();
}

bool SceneController::ConditionThis(Transform& target, Transform& dragged) {
  const CloudChildObject* item = Find(dragged);
  if (item == nullptr) return false;
  const std::string& name = target.object().name;
  return (name == "Big" && item->big) || (name == "Small" && !item->big);
}

void SceneController::CodtitionAction(Transform& target, Transform& dragged) {
  // A target sits two levels below its animal. With a shorter chain `animal` stays null and
  // nothing is placed or counted.
  Transform* holder = target.parent();
  Transform* animal = holder != nullptr ? holder->parent() : nullptr;
  CloudChildObject* item = Find(dragged);
  if (animal != nullptr && item != nullptr) {
    const bool bigBranch = animal->object().name == "Big" && item->big;
    const bool smallBranch = animal->object().name == "Small" && !item->big;
    if (bigBranch || smallBranch) {
      Transform& moved = *item->transform;
      // A grabbed thing has left its cloud, so the remembered cloud is used first and the present
      // parent only if that is gone.
      if (Transform* cloud = item->cloud ? item->cloud.Get() : moved.parent())
        AnimationController().ScaleMove(*this, Ref<Transform>(cloud), engine::Vec3(0.0f), ShrinkSpeed);
      // Still attached, the thing would shrink with the cloud and be destroyed with it in
      // ClearState. Once free, it stays in the scene when the level is cleared.
      moved.SetParent(nullptr, true);
      if (chage) {
        if (!deleteAfterChage) SetItem(*animal, moved, item->number);
        const size_t picture = bigBranch ? BigPicture : SmallPicture;
        // With deleteAfterChage this call erases the item and destroys its object, so `item`,
        // `moved` and `dragged` must not be used below. The size test covers a set of three
        // sprites, where index 3 does not exist and the small animal keeps its picture.
        if (picture < setCloudCurent.sprites.size()) ChangeAnimal(setCloudCurent.sprites[picture], *animal, dragged);
      } else {
        SetItem(*animal, moved, target);
      }
      numberChilds += 1;
      if (numberChilds >= 2) {
        // Reset before the next level is started, so its first placement counts as 1 again.
        numberChilds = 0;
        Ref<SceneController> self(this);
        const auto next = [self] {
          if (self)
            self->ClearState([self] {
              if (self) self->GetLevelStart();
            });
        };
        // The thing placed second decides the pace: a big one starts the next level at once, a
        // small one after SmallLevelPause.
        if (bigBranch)
          next();
        else
          AnimationController().WaitFor(*this, next, SmallLevelPause);
      }
    }
  }
  showAnsw->showAnsw = false;
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Right, false);
}

void SceneController::ChangeAnimal(const engine::SpritePtr& sprite, Transform& animal, Transform& dragged) {
  // Shows only when the thing is kept; with deleteAfterChage it is destroyed below in the same
  // call.
  AnimationController().ScaleMove(*this, Ref<Transform>(&dragged), engine::Vec3(0.0f), ShrinkSpeed);
  if (auto* r = animal.object().Get<engine::SpriteRenderer>()) r->sprite = sprite;
  if (deleteAfterChage) {
    // Its draggable leaves the list first, so that nothing steps a thing that is gone.
    std::erase_if(cloudChildObjects, [&](const auto& item) { return item->transform.Get() == &dragged; });
    world().Destroy(dragged.object());
  }
}

// Plain levels use this overload and send the thing to the very target it was dropped on.
void SceneController::SetItem(Transform& /*animal*/, Transform& item, Transform& target) {
  AnimationController().MoveTo(*this, Ref<Transform>(&item), target.position(), ItemSpeed);
  if (auto* r = item.object().Get<engine::SpriteRenderer>()) r->sortingOrder = PlacedOrder;
}

void SceneController::SetItem(Transform& animal, Transform& item, int child) {
  const engine::Vec3 to =
      child >= 0 && child < animal.childCount() ? animal.GetChild(child).position() : animal.position();
  AnimationController().MoveTo(*this, Ref<Transform>(&item), to, ItemSpeed);
  if (auto* r = item.object().Get<engine::SpriteRenderer>()) r->sortingOrder = PlacedOrder;
}

// Destroying a cloud also takes a thing still attached to it. Placed things have no parent by
// then, so only their draggables go.
void SceneController::ClearState(const std::function<void()>& action) {
  for (const auto& cloud : cloudObjects)
    if (cloud.transform) world().Destroy(cloud.transform->object());
  cloudObjects.clear();
  cloudChildObjects.clear();
  chage = false;
  deleteAfterChage = false;
  // Must stay last: the action builds the next level into the same lists and sets the same two
  // flags, which the lines above would otherwise wipe out.
  if (action) action();
}

void SceneController::OnGameEnd() {
  engine::log::Debug("Game end");
  if (kivro::EffectPlayer::Exists()) kivro::EffectPlayer::Play(kivro::Effect::Win, false);
  GameEnd();
}

void SceneController::GameEnd() {
  if (kivro::AnalyticsGameEmpty::instant) kivro::AnalyticsGameEmpty::instant->GameEnd();
  // The end is reported to the statistics first, so a scene without a celebration still counts as
  // finished.
  if (!partyTransfrom) return;
  partyTransfrom->object().SetActive(true);
  // GetChild(0) needs at least one child, and the camera and its aspect component may both be
  // absent; the background then stays as it is.
  if (partyTransfrom->childCount() > 0)
    if (auto* camera = engine::Camera::main())
      if (auto* aspect = camera->object().Get<kivro::CameraAspect>())
        aspect->background = Ref<Transform>(&partyTransfrom->GetChild(0));
}

}  // namespace Game5
