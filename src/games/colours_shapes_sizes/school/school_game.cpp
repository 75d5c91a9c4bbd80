/*
 * Runs the classroom levels and then the bus ride, with one drop handler for both. GameStart reads
 * a set, names the pupils by number, spawns the things and raises level; ConditionThisAction
 * counts number down on each right drop and calls GameStart again when it reaches zero. After the
 * eighth level LastScene sets level past Levels, which turns the same handler to boarding, and the
 * last boarding leads to Party. Names are the only link between an object and its place, so they
 * must be set before a drop is tested.
 */
#include "games/colours_shapes_sizes/school/school_game.h"

#include <string>

#include "engine/animation.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace BigSmall::School {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

constexpr float ClassroomReach = 1.5f;  // units within which a pupil takes its thing
constexpr float BusReach = 3;           // units within which a place aboard takes its pupil
/// A pupil is grabbed by its head and upper body, in the pupil's own units (its root is the neck).
constexpr engine::Vec2 PupilGrip{1.8f, 2.2f};
constexpr float StartScale = 0.01f;
// Only thing 1 gets this factor: on a spawn place of scale 1, thing 0 grows to 1 and thing 1 to
// 1.25.
constexpr float BiggerThing = 1.25f;
constexpr float GrowSpeed = 1;  // 0.125 s
constexpr float GrowStagger = 0.3f;
constexpr float OlderHintWait = 5;
constexpr float NextSceneDelay = 1;  // seconds of real time after the last drop
constexpr float DriveStagger = 0.3f;
constexpr float DriveDistance = 18;
constexpr float DriveSpeed = 5;
constexpr float ShakeSwing = 5;
constexpr float ShakeRate = 10;

// The number in an object's name, or -1 when std::stoi throws because the name starts with no
// number or the number overflows. Callers test k >= 0 before they index with it.
int NumberOf(const Transform& t) {
  try {
    return std::stoi(t.object().name);
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

DrugObject::DrugObject(Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList placeObjects, Ref<engine::Component> mono, ConditionAction conditionAction)
    : DragebleObject(std::move(transform), startPosition, std::move(conditionTo), std::move(placeObjects),
                     std::move(mono), std::move(conditionAction)) {
  // The classroom reach is the default for a new object; LastScene widens it to BusReach after
  // construction.
  gridSize = ClassroomReach;
  moveTo = false;
}

bool SceneController::ConditionThis(Transform& target, Transform& dragged) {
  return target.object().name == dragged.object().name;
}

void SceneController::Start() {
  BaseStart();
  instance = this;
  tableSprites = object().Get<TableSprites>();
  GameStart();
}

// Builds the action that things and pupils share. It tests its reference first, so a drop that
// comes after the controller is gone does nothing.
kivro::DragebleObject::ConditionAction SceneController::DropAction() {
  Ref<SceneController> self(this);
  return [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionThisAction(target, dragged);
  };
}

// Builds one level from the set at the current level. It is called by Start and then by the drop
// that ends the level before.
void SceneController::GameStart() {
  drugObjects.clear();
  const auto set = tableSprites ? tableSprites->GetSet(level) : std::nullopt;
  // A missing or empty set gives an empty GameSet, so number becomes 0 and nothing is spawned.
  gameSet = set && !set->empty() ? set->front() : GameSet{};
  // The smaller count keeps both gameSet.items[i] and charecters[i] in range in the spawn loop.
  // Three items for two pupils spawn two things.
  number = static_cast<int>(std::min<size_t>(gameSet.items.size(), charecters.size()));

  const auto test = [](Transform& target, Transform& dragged) { return ConditionThis(target, dragged); };
  auto targets = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (size_t c = 0; c < charecters.size() && c < 2; ++c) {
    if (!charecters[c]) continue;
    Transform& pupil = *charecters[c];
    pupil.object().name = std::to_string(c);
    targets->push_back(std::make_shared<kivro::PlaceObject>(charecters[c]));
    // Each direct child of a pupil is a place too and takes the pupil's number, so a thing may
    // land on a part as well as on the pupil's own origin.
    for (int k = 0; k < pupil.childCount(); ++k) {
      Transform& part = pupil.GetChild(k);
      part.object().name = std::to_string(c);
      targets->push_back(std::make_shared<kivro::PlaceObject>(Ref<Transform>(&part)));
    }
  }
  for (int i = 0; i < number && objectPrefab; ++i) {
    const bool spawned = static_cast<size_t>(i) < spawnPlaces.size() && spawnPlaces[i];
    // Without a spawn place the thing appears at the origin and grows from a base scale of 1.
    const engine::Vec3 position = spawned ? spawnPlaces[i]->position() : engine::Vec3(0.0f);
    const engine::Vec3 base = spawned ? spawnPlaces[i]->localScale : engine::Vec3(1.0f);
    engine::Object& copy = world().Instantiate(objectPrefab->object(), position, engine::Quat(1, 0, 0, 0));
    if (auto* r = copy.Get<engine::SpriteRenderer>()) r->sprite = gameSet.items[i];
    if (charecters[i]) charecters[i]->object().name = std::to_string(i);
    copy.name = std::to_string(i);
    drugObjects.push_back(std::make_shared<DrugObject>(Ref<Transform>(&copy.transform()), position, test, targets,
                                                       Ref<engine::Component>(this), DropAction()));
    // The thing starts almost invisible and grows to its full size; thing 1 begins 0.3 s after
    // thing 0.
    copy.transform().localScale = engine::Vec3(StartScale);
    AnimationController().ScaleMove(*this, Ref<Transform>(&copy.transform()), base * (i == 0 ? 1.0f : BiggerThing),
                                    GrowSpeed, {}, GrowStagger * static_cast<float>(i), kivro::Effect::Appear);
  }
  AnimationController().RundomSort(drugObjects, 0);

  if (HowToPlay) kivro::TransformHintSetup(*HowToPlay, kivro::TransformsOf(drugObjects), charecters, ConditionThis);
  // Raised only after the set has been read, so during play level is one more than the index given
  // to GetSet. Set 0 is played with level 1, which is also the name of its mark on the tables.
  ++level;
}

// Serves both scenes. Each right drop uses up the dragged object and one count of number; what it
// changes on screen depends on the scene.
void SceneController::ConditionThisAction(Transform& target, Transform& dragged) {
  (void)target;
  ++rightMoves;  // a right drop, in the classroom or aboard, is this game's right move
  --number;
  // The number is read from the name before the object is destroyed.
  const int k = NumberOf(dragged);
  world().Destroy(dragged.object());
  // True only after LastScene has set level to 9; the eighth classroom level is played with level
  // 8. Here the dragged object is a pupil, and place k of the bus takes over its picture.
  if (level > Levels) {
    Transform* bus = lastScene ? lastScene->Find("Bus") : nullptr;
    if (bus && k >= 0 && k < bus->childCount() && static_cast<size_t>(k) < partyBus.size())
      if (auto* r = bus->GetChild(k).object().Get<engine::SpriteRenderer>()) r->sprite = partyBus[k];
    if (number <= 0) {
      Ref<SceneController> self(this);
      AnimationController().WaitFor(
          *this,
          [self] {
            if (self) self->Party();
          },
          NextSceneDelay);
    }
    Vibr();
    return;
  }
  if (k >= 0 && static_cast<size_t>(k) < charecters.size() && charecters[k]) {
    if (auto* r = charecters[k]->object().Get<engine::SpriteRenderer>()) {
      // A set with fewer pictures than pupils leaves the pupil's present picture.
      if (static_cast<size_t>(k) < gameSet.postSprite.size()) r->sprite = gameSet.postSprite[k];
      if (gameSet.sortChange) r->sortingOrder = gameSet.sortPos;
    }
    // The drawn pupil below cheers over its new thing.
    for (auto* pupil : charecters[k]->object().GetAllInChildren<engine::Animator>(false)) pupil->SetTrigger("heppy");
  }
  if (k >= 0 && static_cast<size_t>(k) < tables.size() && tables[k]) {
    // Set on every serving, so a table hidden by one level comes back when its pupil is served in
    // a level without offTable.
    tables[k]->object().SetActive(!gameSet.offTable);
    if (Transform* mark = tables[k]->Find(std::to_string(level))) mark->object().SetActive(true);
  }
  if (number <= 0) {
    if (level >= Levels) {
      Ref<SceneController> self(this);
      AnimationController().WaitFor(
          *this,
          [self] {
            if (self) self->LastScene();
          },
          NextSceneDelay);
    } else {
      // The next level is built inside this call, which replaces gameSet, number and level.
      // Everything that needs the old values has to stand above this point.
      GameStart();
    }
  }
  kivro::PlayEffect(kivro::Effect::Right);
  Vibr();
}

void SceneController::Vibr() { Vibrate(); }

// Swaps the classroom for the bus scene. The pupils, until now the places, become the dragged
// objects, and the children of the bus become the places.
void SceneController::LastScene() {
  level = Levels + 1;
  number = 2;
  if (game) game->object().SetActive(false);
  if (!lastScene) return;
  lastScene->object().SetActive(true);
  Transform* seats = lastScene->Find("Charecters");
  Transform* bus = lastScene->Find("Bus");
  drugObjects.clear();
  if (!seats || !bus) return;

  auto places = std::make_shared<std::vector<kivro::PlacePtr>>();
  std::vector<Ref<Transform>> answerPlaces, answerObjects;
  for (int i = 0; i < bus->childCount(); ++i) {
    Transform& place = bus->GetChild(i);
    // Place i gets the number that pupil i has carried since GameStart, so the same name test
    // works aboard.
    place.object().name = std::to_string(i);
    places->push_back(std::make_shared<kivro::PlaceObject>(Ref<Transform>(&place)));
    answerPlaces.emplace_back(&place);
  }
  const auto test = [](Transform& target, Transform& dragged) { return ConditionThis(target, dragged); };
  for (int i = 0; i < seats->childCount() && static_cast<size_t>(i) < charecters.size(); ++i) {
    if (!charecters[i]) continue;
    Transform& pupil = *charecters[i];
    auto* box = pupil.object().Get<engine::BoxCollider2D>();
    // A pupil has so far been a drop target and may have no collider to be grabbed by.
    if (!box) box = &pupil.object().Add<engine::BoxCollider2D>();
    box->size = PupilGrip;
    // The pupil is moved to its seat first, because its position is then handed to the draggable
    // as the start position.
    pupil.SetPosition(seats->GetChild(i).position());
    auto drag = std::make_shared<DrugObject>(charecters[i], pupil.position(), test, places,
                                             Ref<engine::Component>(this), DropAction());
    drag->gridSize = BusReach;
    drugObjects.push_back(drag);
    answerObjects.push_back(charecters[i]);
  }
  HowToPlayInit(answerObjects, answerPlaces, test, OlderHintWait);
}

// Ends the game. The sound and the report come before the scene checks, so they happen even
// without a bus scene.
void SceneController::Party() {
  kivro::PlayEffect(kivro::Effect::Win);
  kivro::ReportGameEnd();
  if (!lastScene) return;
  if (Transform* party = lastScene->Find("Party")) party->object().SetActive(true);
  Transform* bus = lastScene->Find("Bus");
  if (!bus) return;
  for (int k = 0; k < bus->childCount(); ++k) {
    Ref<Transform> place(&bus->GetChild(k));
    Ref<SceneController> self(this);
    // The places leave one after another: place 0 without delay, place 1 after 0.3 s, place 2
    // after 0.6 s. Each one's target is worked out when its wait ends, 18 units to the right of
    // where it then stands.
    AnimationController().WaitFor(
        *this,
        [self, place] {
          if (!self || !place) return;
          AnimationController().Shake(place, ShakeSwing, *self, ShakeRate, 1, {}, true);
          AnimationController().MoveTo(*self, place, place->position() + engine::Vec3(DriveDistance, 0, 0), DriveSpeed);
        },
        DriveStagger * static_cast<float>(k));
  }
}

}  // namespace BigSmall::School
