/*
 * Runs a chain of six drag stages in one long scene, with gameType as the number of the stage in
 * play. SetGame builds a stage and raises gameType; LateUpdate steps the draggables, and
 * ConditionToAction counts the good drops. The third drop calls CarDrive, which plays the passage
 * belonging to the finished stage and, from the arrival callback of the camera, calls SetGame for
 * the next one. After stage 6 it celebrates instead. Shaking and bobbing run beside this as
 * routines, steered by the shared flags canShakeObjects and canMoveBirds.
 */
#include "games/colours_shapes_sizes/park/park_game.h"

#include <string>

#include "engine/physics.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "framework/older_hint_hand.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace Colors::Park {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using kivro::Animation::AnimationController;

constexpr int RestingOrder = 8;
constexpr float HintInterval = 3;
constexpr float HintDoneDistance = 0.2f;
constexpr float PointSpeed = 6;
constexpr float ShakeTime = 0.5f;
constexpr float ShakeStrength = 0.1f;
constexpr float TrainStopWait = 0.2f;
constexpr float BirdBobTime = 0.7f;
constexpr float BobHeight = 0.2f;

using DragStages::Child;
using DragStages::Siblings;

}  // namespace

DrugObject::DrugObject(Ref<engine::Transform> transform, Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList places, Ref<engine::Component> host, ConditionAction conditionAction,
                       std::function<void()> animation)
    : DragebleObject(std::move(transform), startPosition, std::move(conditionTo), std::move(places), std::move(host),
                     std::move(conditionAction)),
      onAnimation(std::move(animation)) {
  sortPos = RestingOrder;
  distanceMin = true;
}

void DrugObject::RuntimeAnimation() {
  // Calling an empty std::function throws, and SetGame hands over an empty one, so the test is
  // needed.
  if (onAnimation) onAnimation();
}

void SceneController::Start() {
  BaseStart();
  // Black and fully transparent, ready for the fade of its alpha in the celebration.
  if (spriteParty) spriteParty->color = engine::Color{0, 0, 0, 0};
  StartRoutine(shakeObjects(Ref<SceneController>(this), cars));
  SetGame(charecters, cars);
  // The birds stay off until the passage after stage 4 has been played and stage 5 is done;
  // CarDrive then switches them on.
  for (const auto& bird : birdsTransform)
    if (bird) bird->object().SetActive(false);
}

bool SceneController::ConditionTo(Transform& target, Transform& dragged) {
  return target.object().name == dragged.object().name;
}

void SceneController::SetGame(const List& items, const List& places) {
  // Replaces the whole list of draggables, possibly while LateUpdate is walking it, which is why
  // that loop works by index.
  drugObjects =
      DragStages::MakeStage<DrugObject>(items, places, Ref<SceneController>(this), &SceneController::ConditionToAction,
                                        &SceneController::ReturnStep, std::function<void()>{});
  if (HowToPlay) {
    auto [starts, ends] = DragStages::HintSteps(drugObjects, places);
    // A hint's start is a draggable and its end a place, so the two are swapped to fit the
    // target-first order of ConditionTo.
    const std::function<bool(kivro::PlaceObject&, kivro::PlaceObject&)> pairing = [](kivro::PlaceObject& start,
                                                                                     kivro::PlaceObject& end) {
      return start.Transform() && end.Transform() && ConditionTo(*end.Transform(), *start.Transform());
    };
    const Ref<Transform> party = PartyTransform;
    // A pair is still worth hinting while its ends are more than 0.2 units apart and the party is
    // not on screen. The party transform is captured by itself, so this test does not need the
    // controller.
    const std::function<bool(kivro::PlaceObject&, kivro::PlaceObject&)> open = [party](kivro::PlaceObject& start,
                                                                                       kivro::PlaceObject& end) {
      const auto a = start.Transform(), b = end.Transform();
      if (!a || !b) return false;
      const bool partying = party && party->object().activeInHierarchy();
      return glm::distance(a->position(), b->position()) > HintDoneDistance && !partying;
    };
    HowToPlay->Setup(starts, ends, pairing, open, kivro::RemoveType::CompareConditionAll, HintInterval,
                     kivro::ShowType::Moving, true);
  }
  // Raised last, so the first stage plays as 1. While CarDrive's passage runs, gameType still
  // names the stage just finished.
  gameType += 1;
}

void SceneController::ConditionToAction(Transform& target, Transform& dragged) {
  // A draggable remembers the first place that took it and is put back there without a new test;
  // a drop whose test no longer holds counts nothing.
  if (!ConditionTo(target, dragged)) return;
  number += 1;
  Transform* point = Child(target, "Point");
  SetSpriteShown(dragged, false);
  // Stage 3 is the carousel: a seat starts turning as soon as it is taken, and it is remembered so
  // that the third drop can stop it.
  if (gameType == 3) {
    if (auto* seat = target.object().Get<CarouselAnimation>()) {
      seat->startAnimation();
      carousels.emplace_back(seat);
    }
  }
  if (target.childCount() > 0) {
    // A place may hold a ready-made picture for the stage, as a child named by its number, "2" in
    // stage 2. It then stands in for the dragged sprite, which stays hidden; without it the sprite
    // is shown again and glides to "Point".
    if (Transform* picture = Child(target, std::to_string(gameType))) {
      picture->object().SetActive(true);
    } else {
      SetSpriteShown(dragged, true);
      if (point != nullptr)
        AnimationController().MoveTo(*this, Ref<Transform>(&dragged), point->position(), PointSpeed);
    }
  }
  if (dragged.parent() != nullptr)
    for (Transform* other : Siblings(dragged)) world().Destroy(other->object());
  dragged.SetParent(&target, true);
  // With this name the piece no longer passes ConditionTo for its place, unless that is called
  // "Char" too, so a repeated report returns at the top and is not counted twice.
  dragged.object().name = "Char";
  // Without a "Point" the piece snaps to the middle of the place, unrotated.
  if (point == nullptr) {
    dragged.localPosition = Vec3(0);
    dragged.localRotation = engine::Quat(1, 0, 0, 0);
  }
  // The count goes 1, 2, 3, so the third good drop ends the stage. Clearing canShakeObjects makes
  // a running shakeObjects loop end at its next check, before the objects start to travel.
  if (number > 2) {
    canShakeObjects = false;
    number = 0;
    if (gameType == 3)
      for (const auto& seat : carousels)
        if (seat) seat->stopAnimation();
    carousels.clear();
    // Copied before CarDrive, because the stage's own number is wanted afterwards and SetGame,
    // called from the callbacks there, raises gameType.
    const int stage = gameType;
    CarDrive();
    if (stage == 4)
      for (const auto& car : train)
        if (car)
          if (auto* body = car->object().Get<engine::Rigidbody2D>()) body->bodyType = engine::BodyType::Dynamic;
  }
  kivro::PlayEffect(kivro::Effect::Right);
}

void SceneController::ReturnStep(size_t k) {
  // Stage 1 has no separate resting and lifted look, so there is nothing to put back; LateUpdate
  // leaves it out in the same way.
  if (gameType < 2 || k >= drugObjects.size() || !drugObjects[k] || !drugObjects[k]->transform) return;
  DragStages::ShowResting(*drugObjects[k]->transform);
}

void SceneController::LateUpdate() {
  BaseUpdate();
  const engine::Input& input = world().input;
  for (size_t i = 0; i < drugObjects.size(); ++i) {
    // Update can report the third drop, and the list may be replaced on the way. The copied
    // pointer keeps this draggable alive until the end of the pass, and the size is tested again
    // before going on.
    const std::shared_ptr<DrugObject> d = drugObjects[i];
    d->Update();
    if (i >= drugObjects.size()) break;
    if (!d->transform || d->transform->parent() == nullptr) continue;
    // Only the frame of the press counts, so the lifted look is applied once per grab and not for
    // the whole drag.
    if (d->isDraging && d->active && input.GetMouseButtonDown(0) && gameType >= 2)
      DragStages::ShowLifted(*d->transform);
  }
}

void SceneController::CarDrive() {
  const AnimationController animation;
  Ref<SceneController> self(this);
  const Vec3 right(1, 0, 0), up(0, 1, 0);
  // The case is the stage just finished, not the one to come.
  switch (gameType) {
    case 1:
      for (const auto& car : cars)
        if (car) animation.MoveTo(*this, car, car->position() + right * 18.0f, 6);
      // The camera goes 20 units while the cars go 18, so they end up 2 units further left in the
      // view. On its arrival the brake starts and stage 2 is built at once, without waiting for
      // the brake to finish.
      DragStages::MoveCamera(*this, right * 20.0f, 7, [self] {
        if (!self) return;
        self->StartRoutine(IECarsBrake(
            self,
            [self] {
              if (!self) return;
              // Set before the routine starts, as shakeObjects tests the flag first and would
              // otherwise end immediately.
              self->canShakeObjects = true;
              self->StartRoutine(shakeObjects(self, self->cars));
            },
            -6, 0.3f));
        self->SetGame(self->blooms, self->cars);
      });
      break;
    case 2:
      for (size_t i = 0; i < cars.size(); ++i) {
        if (!cars[i]) continue;
        std::function<void()> arrived;
        // Only the first car carries the callback, so the unloading runs once and not once per
        // car.
        if (i == 0)
          arrived = [self] {
            if (!self) return;
            // The cars' children are switched off first and the characters on afterwards; the
            // other way round, a character that is still a child of a car would vanish. Clearing
            // the parent then frees it from the car.
            for (const auto& car : self->cars)
              if (car)
                for (int c = 0; c < car->childCount(); ++c) car->GetChild(c).object().SetActive(false);
            for (size_t k = 0; k < self->parkPlaces.size() && k < self->charecters.size(); ++k) {
              const auto& who = self->charecters[k];
              if (!who || !self->parkPlaces[k]) continue;
              who->object().SetActive(true);
              SetSpriteShown(*who, true);
              who->SetPosition(self->parkPlaces[k]->position());
              who->SetParent(nullptr, true);
            }
          };
        animation.MoveTo(*this, cars[i], cars[i]->position() + right * 18.0f, 7, arrived);
      }
      DragStages::MoveCamera(*this, right * 30.0f, 6.8f, [self] {
        if (!self) return;
        // The ride has two legs, 30 and then 10 units, and stage 3 is built only after the second.
        DragStages::MoveCamera(*self, Vec3(10, 0, 0), 6.8f, [self] {
          if (self) self->SetGame(self->charecters, self->karusel);
        });
      });
      break;
    case 3:
      DragStages::ZoomCamera(*this, 0.9f, 5);
      DragStages::MoveCamera(*this, right * 8.0f, 9, [self] {
        if (self) self->SetGame(self->charecters, self->train);
      });
      break;
    case 4: {
      // As children of the train cars the characters travel with them.
      for (size_t i = 0; i < charecters.size() && i < train.size(); ++i)
        if (charecters[i] && train[i]) charecters[i]->SetParent(train[i].Get(), true);
      DragStages::ZoomCamera(*this, 0.85f, 5);
      // Three empty entries: a car without a driver leaves its entry empty, and cars beyond the
      // third are not looked at. The callbacks below take the list by value, since this function
      // has returned when they run.
      std::vector<Ref<TrainDriverAnimation>> drivers(3);
      for (size_t i = 0; i < train.size() && i < drivers.size(); ++i) {
        if (!train[i] || train[i]->childCount() == 0) continue;
        if (auto* driver = train[i]->GetChild(0).object().Get<TrainDriverAnimation>()) {
          drivers[i] = Ref<TrainDriverAnimation>(driver);
          driver->SetEnabled(true);
        }
      }
      // The order is arrival, a pause of 0.2 s, then stopping the cars and telling the drivers to
      // finish; only then is stage 5 built on the parachutes.
      DragStages::MoveCamera(*this, right * 18.0f, 7, [self, drivers] {
        if (!self) return;
        AnimationController().WaitFor(
            *self,
            [self, drivers] {
              if (!self) return;
              for (const auto& car : self->train)
                if (car)
                  if (auto* push = car->object().Get<TrainPark>()) push->StopTrain();
              for (const auto& driver : drivers)
                if (driver) driver->finish = true;
              self->canShakeObjects = true;
              self->StartRoutine(shakeObjects(self, self->parashut));
              self->SetGame(self->charecters, self->parashut);
            },
            TrainStopWait);
      });
      break;
    }
    case 5: {
      for (const auto& bird : birdsTransform)
        if (bird) bird->object().SetActive(true);
      DragStages::ZoomCamera(*this, 0.7f, 1);
      for (size_t i = 0; i < birdsTransform.size() && i < birdsPositions.size(); ++i) {
        const auto& bird = birdsTransform[i];
        const auto& land = birdsPositions[i];
        if (!bird || !land || bird->position() == land->position()) continue;
        // The flight starts 8 units back along the landing place's right axis and 5 up: with
        // unrotated axes a bird at (10, 2) sets off from (2, 7). A bird already at its landing
        // place was skipped above and does not fly.
        bird->SetPosition(bird->position() - land->right() * 8.0f + land->up() * 5.0f);
        Vec3 to = land->position();
        // Spreads the heights: bird 0 lands level, bird 1 one unit lower and bird 2 one unit
        // higher.
        if (i == 2) to.y += 1;
        if (i == 1) to.y -= 1;
        const float speed = 4 + world().random.Range(0.0f, 1.0f);
        animation.MoveTo(*this, bird, to, speed, [self] {
          if (!self) return;
          self->birds += 1;
          // The bobbing goes over the birds of stage 6: when the third lands first, the
          // camera's arrival starts it, once that stage is built.
          if (self->birds > 2 && self->canMoveBirds) self->StartBirdBobbing();
        });
      }
      for (size_t k = 0; k < parashut.size() && k < parashutPositions.size(); ++k) {
        if (!parashut[k] || !parashutPositions[k]) continue;
        std::function<void()> landed;
        // One parachute is enough to restart the shaking, so the first alone carries the callback.
        if (k == 0)
          landed = [self] {
            if (!self) return;
            self->canShakeObjects = true;
            self->StartRoutine(shakeObjects(self, self->parashut));
          };
        animation.MoveTo(*this, parashut[k], parashutPositions[k]->position(), 6, landed);
      }
      DragStages::MoveCamera(*this, up * 11.0f + right * 5.0f, 6, [self] {
        if (!self) return;
        // Whichever comes later, this arrival or the third landing, starts the bobbing. If the
        // birds are down already, it has to follow SetGame, because StartBirdBobbing takes the
        // draggables of that moment.
        self->canMoveBirds = true;
        self->SetGame(self->birdsTransform, self->parashut);
        if (self->birds > 2) self->StartBirdBobbing();
      });
      break;
    }
    case 6: {
      celebrating_ = true;
      kivro::PlayEffect(kivro::Effect::Win);
      if (PartyTransform) PartyTransform->object().SetActive(true);
      // The older hand may not be in the scene at all: then there is nothing to switch off.
      if (howToPlayController) howToPlayController->object().SetActive(false);
      kivro::ReportGameEnd();
      if (PartyTransform)
        for (int c = 0; c < PartyTransform->childCount(); ++c) {
          Ref<Transform> child(&PartyTransform->GetChild(c));
          animation.MoveTo(*this, child, child->position() + up * 40.0f, 3 + world().random.Range(0.1f, 1.0f));
        }
      Ref<engine::SpriteRenderer> shade = spriteParty;
      // Only the alpha follows v; the colour stays black. The renderer is captured by its own Ref,
      // so the callback can test it directly.
      animation.PropertyAnimation(
          *this, {},
          [shade](float v) {
            if (shade) shade->color = engine::Color{0, 0, 0, v};
          },
          0.5f, 0, 1, {}, 0.01f);
      for (const auto& p : parashut)
        if (p) animation.MoveTo(*this, p, p->position() + up * 15.0f, 2 + world().random.Range(0.0f, 1.1f));
      break;
    }
    default:
      break;
  }
}

void SceneController::RotateQuaternion(float angle, float time) {
  for (const auto& car : cars)
    if (car) engine::tween::LocalRotate(*car, Vec3(0, 0, angle), time);
}

// A coroutine: the parameters are kept by value, and self is tested again after the first wait
// because the controller may go while it sleeps.
engine::Routine SceneController::IECarsBrake(Ref<SceneController> self, std::function<void()> complete, float angle,
                                             float time) {
  if (!self) co_return;
  self->RotateQuaternion(angle, time);
  co_await engine::wait::Seconds{time};
  if (!self) co_return;
  // Brings a negative angle back to zero: -6 + 6 = 0. A positive 6 would go on to 12, so the tilt
  // has to be given as negative.
  self->RotateQuaternion(angle + std::abs(angle), time);
  co_await engine::wait::Seconds{time};
  if (complete) complete();
}

// Takes the list by value, so it keeps shaking the objects it was given. The flag is read once per
// shake, so clearing it takes effect after up to 0.5 s.
engine::Routine SceneController::shakeObjects(Ref<SceneController> self, List objects) {
  while (self && self->canShakeObjects) {
    for (const auto& o : objects)
      if (o) AnimationController().ShakePos(*self, o, ShakeTime, ShakeStrength, 0, 0, false, false);
    co_await engine::wait::Seconds{ShakeTime};
  }
}

void SceneController::StartBirdBobbing() {
  StartRoutine(moveDraggables(Ref<SceneController>(this), drugObjects, BirdBobTime));
}

// Bobs the free birds in rounds until none is free at the start of a round. It owns a copy of the
// list, so a new stage does not pull the draggables away from under it.
engine::Routine SceneController::moveDraggables(Ref<SceneController> self,
                                                std::vector<std::shared_ptr<DrugObject>> draggables, float time) {
  while (self) {
    while (self && (self->world().input.GetMouseButton(0) || !self->canMoveBirds)) co_await engine::wait::NextFrame{};
    if (!self) co_return;
    std::vector<std::pair<std::shared_ptr<DrugObject>, engine::RoutineHandle>> bobbing;
    for (const auto& d : draggables) {
      // Birds being dragged or gliding back are left out, since their present height is no resting
      // height to bob around.
      if (!d->active || d->isDraging || d->moveingBack || !d->transform) continue;
      const float y = d->transform->localPosition.y;
      // From y = 1 the stops are 1.2, 0.8 and 1, so a round ends where it began and the height
      // does not drift.
      bobbing.emplace_back(d,
                           AnimationController().MoveY(*self, d->transform, {y + BobHeight, y - BobHeight, y}, time));
    }
    if (bobbing.empty()) co_return;
    // A round is watched for 3 × 0.7 = 2.1 s. A bird picked up or placed meanwhile has its routine
    // stopped and its tweens killed, or they would pull it against the drag.
    for (double until = self->world().time.time + 3 * time; self && self->world().time.time < until;) {
      for (auto& [d, handle] : bobbing)
        if (d->isDraging || !d->active) {
          self->StopRoutine(handle);
          if (d->transform) engine::tween::KillAll(&*d->transform);
        }
      co_await engine::wait::NextFrame{};
    }
    co_await engine::wait::NextFrame{};
  }
}

}  // namespace Colors::Park
