/*
 * Plays levels in which drivers are dragged to their vehicles: GameStart builds a level from its
 * record, ConditionAction settles each drop, and ClearScene sends the vehicles off, the arrival of
 * vehicle 0 starting the next level. One index ties a slot, its vehicle, driver, wheels and
 * pictures together, and its decimal text is the name that the drop test compares. GameStart
 * raises `level` at its end, so during play and in ClearScene `level` is one more than the index
 * of the set on screen.
 */
#include "games/colours_shapes_sizes/vehicles/vehicles_game.h"

#include <string>

#include "engine/physics.h"
#include "engine/world.h"
#include "framework/game_helpers.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace BigSmall::Bus {
namespace {

using engine::Ref;
using engine::Transform;
using kivro::Animation::AnimationController;

constexpr float StartSeconds = 1;
constexpr int VehicleOrder = 3;
/// The row spreads by this share of half a driver's width.
constexpr float Spread = 0.3f;
constexpr float DriveSpeed = 5;  // units a second
constexpr float FlightUp = 10;   // units
constexpr float FlightWheelSpeed = 400;
constexpr float WobbleDegrees = 5;
constexpr float WobbleRate = 20;

/// Driver `i`'s index from its name, or -1 for a name that is not one.
int IndexOf(const std::string& name) {
  // At most two digits get through, so std::stoi can neither fail nor overflow: "12" gives 12,
  // while "123" and "1a" give -1.
  if (name.empty() || name.size() > 2) return -1;
  for (const char c : name)
    if (c < '0' || c > '9') return -1;
  return std::stoi(name);
}

// A renderer without bounds counts as size zero.
engine::Vec2 BoundsSize(const engine::SpriteRenderer& r) {
  engine::Vec2 min{0.0f}, max{0.0f};
  return r.Bounds(min, max) ? max - min : engine::Vec2(0.0f);
}

void TurnWheels(Transform& vehicle, float speed) {
  // The wheels are the first two children, the ones GameStart attached; a vehicle without wheels
  // is left as it is.
  for (int c = 0; c < 2 && c < vehicle.childCount(); ++c)
    vehicle.GetChild(c).object().Add<wheelScriptRun>().speed = speed;
}

}  // namespace

// Destroys the vehicles themselves, not just the references to them. It has to run before
// `gameSet` is overwritten, because `carsTr` is the list it finds them by.
void GameSet::Clear() {
  for (const auto& t : carsTr)
    if (t) engine::World::Current().Destroy(t->object());
  carsTr.clear();
}

void wheelScriptRun::Update() {
  const engine::Vec3 e = transform().eulerAngles();
  // Scaled by the frame time, so the turn doesn't depend on the frame rate: speed 400 over a frame
  // of 0.02 seconds takes 8 off z. Rotation about x and y is reset to 0 in each frame.
  transform().SetEulerAngles({0, 0, e.z - speed * world().time.deltaTime});
}

bool SceneController::ConditionThis(Transform& target, Transform& dragged) {
  return target.object().name == dragged.object().name;
}

void SceneController::Start() {
  instance = this;
  BaseStart();
  tableSprites = object().Get<TableSprites>();
  if (startScreen) startScreen->object().SetActive(true);
  Ref<SceneController> self(this);
  // The first level waits until the start screen has been up for `StartSeconds`.
  AnimationController().WaitFor(
      *this,
      [self] {
        if (!self) return;
        if (self->startScreen) self->startScreen->object().SetActive(false);
        self->GameStart();
      },
      StartSeconds);
}

void SceneController::GameStart() {
  if (level >= Levels) return;
  const auto set = tableSprites ? tableSprites->GetSet(level) : std::nullopt;
  if (!set || set->empty()) return;
  drugObjects.clear();
  // A copy of the record, which this level fills with its own vehicles in `carsTr`.
  gameSet = set->front();
  gameSet.carsTr.clear();
  number = static_cast<int>(gameSet.cars.size());

  Ref<SceneController> self(this);
  const auto test = [](Transform& target, Transform& dragged) { return ConditionThis(target, dragged); };
  const auto drop = [self](Transform& target, Transform& dragged) {
    if (self) self->ConditionAction(target, dragged);
  };
  auto places = std::make_shared<std::vector<kivro::PlacePtr>>();
  for (const auto& slot : cars)
    if (slot) places->push_back(std::make_shared<kivro::PlaceObject>(slot));

  // Wheels are chosen by level; a level beyond the end of `wheelsPrefs` gets vehicles without
  // them.
  const wheelPrefabSt* wheels =
      static_cast<size_t>(level) < wheelsPrefs.size() ? &wheelsPrefs[static_cast<size_t>(level)] : nullptr;
  for (size_t i = 0; i < gameSet.cars.size(); ++i) {
    // ConditionAction turns this name back into an index for `carsTr` and `postCars`. `carsTr`
    // grows by one for each vehicle made, so the indices agree as long as every car of the set has
    // its slot.
    const std::string name = std::to_string(i);
    if (i >= cars.size() || !cars[i]) continue;
    cars[i]->object().name = name;
    engine::Object& vehicle = world().CreateObject(name);
    vehicle.transform().SetPosition(cars[i]->position());
    auto& shown = vehicle.Add<engine::SpriteRenderer>();
    shown.sprite = gameSet.cars[i];
    shown.sortingOrder = VehicleOrder;
    gameSet.carsTr.emplace_back(&vehicle.transform());

    if (prefabObj && i < charectersTransform.size() && charectersTransform[i]) {
      engine::Object& driver =
          world().Instantiate(prefabObj->object(), charectersTransform[i]->position(), engine::Quat(1, 0, 0, 0));
      driver.name = name;
      if (auto* r = driver.Get<engine::SpriteRenderer>()) {
        // The sprite is set before the bounds are read, since the box below is measured from this
        // picture.
        if (i < Charecters.size()) r->sprite = Charecters[i];
        // The box covers the picture. Centred on the picture, not half its height above the
        // driver's feet: a picture that reaches below the feet (its shadow) would otherwise leave
        // the feet, where the hint hand starts its drag, on the box's very edge.
        engine::Vec2 min{0.0f}, max{0.0f};
        if (auto* box = driver.Get<engine::BoxCollider2D>(); box && r->Bounds(min, max)) {
          box->size = max - min;
          // The picture's middle relative to the driver's own height. A driver at y = 1 with a
          // picture from 0.8 to 2.8 gets a box 2 high with offset 0.8.
          box->offset = {0, (min.y + max.y) * 0.5f - driver.transform().position().y};
        }
      }
      drugObjects.push_back(std::make_shared<DrugObject>(Ref<Transform>(&driver.transform()),
                                                         driver.transform().position(), test, places,
                                                         Ref<engine::Component>(this), drop));
    }

    if (wheels && wheels->wheelPrefab && i < wheels->prefs.size() && wheels->prefs[i] &&
        wheels->prefs[i]->childCount() >= 2) {
      for (int w = 0; w < 2; ++w) {
        engine::Object& wheel =
            world().Instantiate(wheels->wheelPrefab->object(), engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
        wheel.transform().SetParent(&vehicle.transform(), true);
        // Scale and position are copied after the wheel has its parent, so they count relative to
        // the vehicle.
        const Transform& place = wheels->prefs[i]->GetChild(w);
        wheel.transform().localScale = place.localScale;
        wheel.transform().localPosition = place.localPosition;
      }
    }
  }

  // Comes before the spreading, which works from the positions the drivers have after this call.
  AnimationController().RundomSort(drugObjects, 0);
  const engine::Vec3 middle = charectersTransform.size() > 1 && charectersTransform[1]
                                  ? charectersTransform[1]->position()
                                  : engine::Vec3(0.0f);
  for (const auto& d : drugObjects) {
    const engine::Vec3 to = d->transform->position() - middle;
    // The driver standing at the middle has length 0; the test below keeps that from becoming a
    // division by zero.
    const float length = glm::length(to);
    const float dx = length > 0 ? to.x / length : 0;
    auto* r = d->transform->object().Get<engine::SpriteRenderer>();
    const float width = r ? BoundsSize(*r).x : 0;
    // In a level row dx is -1, 0 or 1. With a picture 2 units wide the outer drivers move 0.3
    // outwards and the middle one stays.
    const engine::Vec3 shift(width * 0.5f * dx * Spread, 0, 0);
    d->transform->SetPosition(d->transform->position() + shift);
    // The start position moves by the same amount, so it stays equal to where the driver is shown.
    d->startPosition += shift;
  }

  if (HowToPlay) kivro::TransformHintSetup(*HowToPlay, kivro::TransformsOf(drugObjects), cars, test);
  if (icon) icon->sprite = gameSet.icon;
  ++level;
}

void SceneController::ConditionAction(Transform& target, Transform& dragged) {
  (void)target;
  // The index is read from the name before the driver is destroyed.
  const int k = IndexOf(dragged.object().name);
  world().Destroy(dragged.object());
  // The vehicle's picture changes to the one for the same index in `postCars`; a name that is no
  // index, or one beyond either list, leaves the pictures alone.
  if (k >= 0 && static_cast<size_t>(k) < gameSet.carsTr.size() && static_cast<size_t>(k) < gameSet.postCars.size())
    if (const auto& vehicle = gameSet.carsTr[static_cast<size_t>(k)])
      if (auto* r = vehicle->object().Get<engine::SpriteRenderer>())
        r->sprite = gameSet.postCars[static_cast<size_t>(k)];
  --number;
  if (number <= 0) ClearScene();
  kivro::PlayEffect(kivro::Effect::Right);
}

void SceneController::ClearScene() {
  // `level` has already been raised, so this holds when the last set has just been finished.
  if (level == Levels) {
    kivro::PlayEffect(kivro::Effect::Win);
    kivro::ReportGameEnd();
  }
  Ref<SceneController> self(this);
  for (size_t i = 0; i < gameSet.carsTr.size(); ++i) {
    const Ref<Transform> vehicle = gameSet.carsTr[i];
    if (!vehicle) continue;
    const float n = static_cast<float>(i);
    // The formulas suit indices 0 to 2: distances 24, 16 and 8, waits 0.4, 0.2 and 0 seconds. At 5
    // units a second the vehicles arrive after about 5.2, 3.4 and 1.6 seconds.
    const float distance = 24 - 8 * n;
    const float flight = 15 - 5 * n;
    const float wait = 0.2f * (2 - n);
    kivro::Animation::Action arrived;
    // Vehicle 0 has the longest way and the longest wait, so it arrives last and the others are
    // done when it clears the level. Clear goes first, because GameStart replaces `gameSet` and
    // with it the list of old vehicles. After the last level GameStart returns at once.
    if (i == 0)
      arrived = [self, vehicle] {
        if (vehicle) vehicle->object().SetActive(false);
        if (!self) return;
        self->gameSet.Clear();
        self->GameStart();
      };
    else
      arrived = [vehicle] {
        if (vehicle) vehicle->object().SetActive(false);
      };
    const engine::Vec3 from = vehicle->position();
    // The third set flies: its vehicles also rise by `FlightUp`, with flights 15, 10 and 5 units
    // to the right in place of the longer drives.
    if (level == 3) {
      TurnWheels(*vehicle, FlightWheelSpeed);
      AnimationController().MoveTo(*this, vehicle, from + engine::Vec3(flight, FlightUp, 0), DriveSpeed, arrived, false,
                                   wait);
    } else if (level == Levels) {
      if (partyScreenTransform) partyScreenTransform->object().SetActive(true);
      AnimationController().MoveTo(*this, vehicle, from + engine::Vec3(distance, 0, 0), DriveSpeed, arrived, false,
                                   wait);
    } else {
      TurnWheels(*vehicle, wheelScriptRun::DefaultSpeed);
      // The wobble waits as long as the drive does, so both begin together.
      AnimationController().WaitFor(
          *this,
          [self, vehicle] {
            if (self && vehicle) AnimationController().Shake(vehicle, WobbleDegrees, *self, WobbleRate, 1, {}, true);
          },
          wait);
      AnimationController().MoveTo(*this, vehicle, from + engine::Vec3(distance, 0, 0), DriveSpeed, arrived, false,
                                   wait);
    }
  }
}

}  // namespace BigSmall::Bus
