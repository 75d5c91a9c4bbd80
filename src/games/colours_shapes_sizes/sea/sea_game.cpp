/*
 * Runs a dragging game of five stages, with gameType as the stage number. SetGame builds the
 * draggables and the hint of a stage, and ConditionToAction attaches each matching item to its
 * place and counts it in number. The third drop leads, after a wait, to CarDrive, which moves the
 * scene on and has the next StartStage method called on arrival, or calls Win after stage 5.
 * Objects change roles on the way: the dolphins are places in stage 3 and items in stage 4, the
 * characters places in stage 4 and items in stage 5. LateUpdate keeps mouseUp and moveingObject,
 * which hold back these moves while an item is still under way.
 */
#include "games/colours_shapes_sizes/sea/sea_game.h"

#include <string>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"
#include "framework/services.h"
#include "shell/animation_controller.h"

namespace Colors::Sea {
namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using kivro::Animation::AnimationController;

constexpr float HintInterval = 3;
/// A hint step closes once its item is this far from its place (it has travelled on with a stage).
constexpr float HintOpenDistance = 15;
constexpr float PointSpeed = 6;
constexpr int PointSortingOrder = 4;
// Right drops that complete a stage; number is compared with this and set back to 0 after the
// wait.
constexpr int StageItems = 3;
constexpr float OlderHintWait = 5;
constexpr float HouseHintWait = 2;
constexpr float StartFixWait = 0.1f;
// Given back to the characters in stage 5, after their colliders were set to zero size in earlier
// stages.
constexpr engine::Vec2 RideCollider{4, 4};

using DragStages::Child;
using DragStages::Siblings;

// A child that is not there is passed over, so callers may name pictures that only some objects
// have.
void SetChildActive(const Transform& t, const std::string& name, bool active) {
  if (Transform* c = Child(t, name)) c->object().SetActive(active);
}

void DestroyChild(Transform& t, const std::string& name) {
  if (Transform* c = Child(t, name)) engine::World::Current().Destroy(c->object());
}

void SetColliderSize(const Transform& t, engine::Vec2 size) {
  if (auto* box = t.object().Get<engine::BoxCollider2D>()) box->size = size;
}

}  // namespace

DrugObject::DrugObject(Ref<engine::Transform> transform, Vec3 startPosition, ConditionTo conditionTo,
                       kivro::PlaceList places, Ref<engine::Component> host, ConditionAction conditionAction)
    : DragebleObject(std::move(transform), startPosition, std::move(conditionTo), std::move(places), std::move(host),
                     std::move(conditionAction)) {
  distanceMin = true;
}

void SceneController::Start() {
  BaseStart();
  // The first stage puts the characters on the ships. The dolphins and balls stay hidden until
  // StartStage3.
  SetGame(charecters, ships, true);
  for (const auto& d : dephin)
    if (d) d->object().SetActive(false);
  for (const auto& b : balls)
    if (b) b->object().SetActive(false);
}

// Items and places pair by equal names. ConditionToAction renames a placed item, so it no longer
// matches the place it was dropped on.
bool SceneController::ConditionTo(Transform& target, Transform& dragged) {
  return target.object().name == dragged.object().name;
}

// The object with the smallest x, or null for a list without objects. On equal x the earlier entry
// wins.
Transform* SceneController::findMin(const List& objects) {
  Transform* best = nullptr;
  for (const auto& o : objects)
    if (o && (best == nullptr || o->position().x < best->position().x)) best = o.Get();
  return best;
}

// Starts a stage. The draggables must be built first, because SetUpHint reads them from
// drugObjects; clearing skiping stops LateUpdate from raising skipCicle every frame.
void SceneController::SetGame(const List& items, const List& places, bool add) {
  drugObjects = DragStages::MakeStage<DrugObject>(items, places, Ref<SceneController>(this),
                                                  &SceneController::ConditionToAction, &SceneController::ReturnStep);
  SetUpHint(places);
  if (add) gameType += 1;
  skiping = false;
}

// Builds the hint steps from the current drugObjects, so it has to run again when their positions
// change, as HouseVisit does.
void SceneController::SetUpHint(const List& places) {
  if (!HowToPlay) return;
  auto [starts, ends] = DragStages::HintSteps(drugObjects, places);
  const std::function<bool(kivro::PlaceObject&, kivro::PlaceObject&)> pairing = [](kivro::PlaceObject& start,
                                                                                   kivro::PlaceObject& end) {
    return start.Transform() && end.Transform() && start.Transform()->name() == end.Transform()->name();
  };
  // A step is open only while item and place share a name and are less than 15 units apart: a pair
  // 12 apart is offered, one 20 apart is not.
  const std::function<bool(kivro::PlaceObject&, kivro::PlaceObject&)> open = [](kivro::PlaceObject& start,
                                                                                kivro::PlaceObject& end) {
    const auto a = start.Transform(), b = end.Transform();
    return a && b && a->name() == b->name() && glm::distance(a->position(), b->position()) < HintOpenDistance;
  };
  HowToPlay->Setup(starts, ends, pairing, open, kivro::RemoveType::CompareConditionAll, HintInterval,
                   kivro::ShowType::Moving, true);
}

// Attaches a matching item to its place and counts it. The order matters: the old parent and its
// other children are dealt with before the item is moved under its new parent.
void SceneController::ConditionToAction(Transform& target, Transform& dragged) {
  // A draggable remembers the first place that took it, and a rider lifted again at the house it
  // already stands at is put back there without a new test. Such a drop counts nothing: the
  // place's pictures come back, as after a return.
  if (!ConditionTo(target, dragged)) {
    DragStages::ShowResting(dragged);
    return;
  }
  // Kept as a copy because the delayed action below still needs the stage in which the drop was
  // made.
  const int k = gameType;
  number += 1;
  // HouseVisit hides this holder later, when the item's parent is already the house.
  formerParent_ = Ref<Transform>(dragged.parent());
  Transform* point = Child(target, "Point");

  SetSpriteShown(dragged, false);
  // With a zero-size collider the boarded character can't be grabbed again; StartStage5 restores
  // the size.
  if (k == 1) SetColliderSize(dragged, {0, 0});

  Transform* oldHolder = nullptr;
  bool targetUnderItem = false;
  if (target.childCount() > 0 || dragged.childCount() > 0) {
    const std::string stage = std::to_string(k);
    // The child named after the stage decides what is seen. If the place has it, that picture
    // stands in for the hidden item; if neither side has it, the item itself is shown and glides
    // to "Point"; if only the item has it, stage 4 puts the place under the item.
    if (Transform* picture = Child(target, stage)) {
      picture->object().SetActive(true);
    } else if (Child(dragged, stage) == nullptr) {
      SetSpriteShown(dragged, true);
      // Without a "Point" there is nowhere to go: the item stays where it landed.
      if (point != nullptr) {
        Ref<Transform> item(&dragged);
        AnimationController().MoveTo(*this, item, point->position(), PointSpeed, [item] {
          if (!item) return;
          if (auto* r = item->object().Get<engine::SpriteRenderer>()) r->sortingOrder = PointSortingOrder;
        });
      }
    } else if (k == 4) {
      oldHolder = target.parent();
      // Here the dolphin takes the character as its child, keeping the character's world position.
      target.SetParent(&dragged, true);
      SetChildActive(dragged, stage, true);
      targetUnderItem = true;
    }
  }
  // Has to come before the new parent is set; afterwards the siblings would be the children of the
  // place.
  if (dragged.parent() != nullptr)
    for (Transform* other : Siblings(dragged)) world().Destroy(other->object());
  // Skipped when the place already hangs under the item, since that would make each the parent of
  // the other.
  if (!targetUnderItem) dragged.SetParent(&target, true);

  // The new name makes ConditionTo fail on a second drop at the same place, and the hint pairing
  // no longer matches this item.
  dragged.object().name = "Char";
  // Takes x and z from the place and keeps the item's own height. Without a "Point", stages other
  // than 4 then go on to the place's exact origin.
  dragged.SetPosition({target.position().x, dragged.position().y, target.position().z});
  if (point == nullptr) {
    if (k != 4) {
      dragged.localPosition = Vec3(0);
      dragged.localRotation = engine::Quat(1, 0, 0, 0);
    } else if (oldHolder != nullptr) {
      // The dolphin takes over the spot of the character's former holder, which is hidden.
      oldHolder->object().SetActive(false);
      dragged.SetPosition(oldHolder->position());
      dragged.SetRotation(engine::Quat(1, 0, 0, 0));
    }
  }

  if (number == StageItems) {
    // Ends the shakeObjects loop, so it doesn't work against the moves that follow.
    canShakeObjects = false;
    Ref<SceneController> self(this);
    AnimationController().WaitFor(
        *this,
        [self, k] {
          if (!self) return;
          self->number = 0;
          // CarDrive is held back while mouseUp is set, which LateUpdate does for an item gliding
          // back.
          self->StartRoutine(AnimationController().WairWhile([self] { return self && self->mouseUp; },
                                                             [self] {
                                                               if (self) self->CarDrive();
                                                             }));
          if (k == 2) {
            for (const auto& ship : self->ships) {
              if (!ship) continue;
              SetChildActive(*ship, "Fishing", false);
              SetChildActive(*ship, "1", true);
            }
          }
        },
        StageEndWait);
  }
  // False means there is no further group of house positions. The drop then ends without the
  // right-answer sound, and the stage count leads to Win.
  if (k == 5 && !HouseVisit(dragged)) return;
  showAnsw->showAnsw = false;
  kivro::PlayEffect(kivro::Effect::Right);
}

void SceneController::ReturnStep(size_t k) {
  // Stage 1 has no resting pictures to bring back. The index is checked because it must fit the
  // present list of draggables.
  if (gameType < 2 || k >= drugObjects.size() || !drugObjects[k] || !drugObjects[k]->transform) return;
  DragStages::ShowResting(*drugObjects[k]->transform);
}

// Updates the draggables once a frame and derives the two waiting flags from them.
void SceneController::LateUpdate() {
  if (skiping) skipCicle = true;
  BaseUpdate();
  const engine::Input& input = world().input;
  bool busy = false;
  for (size_t i = 0; i < drugObjects.size(); ++i) {
    // The copied pointer keeps the draggable alive if its Update leads to drugObjects being
    // replaced.
    const std::shared_ptr<DrugObject> d = drugObjects[i];
    d->Update();
    if (d->moveingBack || d->isDraging) {
      moveingObject = true;
      busy = true;
    }
    // The list may have become shorter during Update, and then the loop must end.
    if (i >= drugObjects.size()) break;
    if (!d->transform || d->transform->parent() == nullptr) continue;
    Transform& item = *d->transform;
    if (d->isDraging && d->active) {
      if (input.GetMouseButtonDown(0)) {
        mouseUp = false;
        if (gameType >= 2) DragStages::ShowLifted(item);
      }
    } else {
      // A release sets the flag and an item that is not gliding back clears it at once, so past
      // this step it stays set only for a returning item.
      if (input.GetMouseButtonUp(0)) mouseUp = true;
      if (!d->moveingBack) mouseUp = false;
    }
  }
  // Cleared only after the whole list has been seen, so one resting item can't hide another that
  // is still moving.
  if (!busy) moveingObject = false;
}

// Plays the passage out of the finished stage. It leaves gameType alone; SetGame raises it when
// the next stage is built.
void SceneController::CarDrive() {
  const AnimationController animation;
  Ref<SceneController> self(this);
  switch (gameType) {
    case 1:
      DragStages::ZoomCamera(*this, 18, ZoomSpeed, 20);
      skiping = true;
      // The ships go the same 23 units to the right as the camera, so they are still in view for
      // stage 2.
      for (const auto& ship : ships)
        if (ship) animation.MoveTo(*this, ship, ship->position() + Vec3(23, 1, 0), 5.1f);
      DragStages::MoveCamera(*this, Vec3(23, 0, 0), 5, [self] {
        if (self) self->StartStage2();
      });
      break;
    case 2:
      skiping = true;
      for (const auto& fish : fishes)
        if (fish) fish->object().SetActive(false);
      for (size_t i = 0; i < ships.size(); ++i) {
        if (!ships[i]) continue;
        std::function<void()> arrived;
        // One ship alone carries the callback, so that stage 3 is started once and not by every
        // arrival.
        if (i == 0)
          arrived = [self] {
            if (self) self->StartStage3();
          };
        animation.MoveTo(*this, ships[i], ships[i]->position() + Vec3(36, 0, 0), 5.1f, arrived);
      }
      DragStages::MoveCamera(*this, Vec3(16, 0, 0), 5, {});
      break;
    case 3:
      for (const auto& fish : fishes)
        if (fish) world().Destroy(fish->object());
      for (const auto& ball : balls)
        if (ball) ball->object().SetActive(false);
      // The points belonged to the dolphins' part as places in stage 3; next they are dragged
      // themselves.
      for (const auto& dolphin : dephin)
        if (dolphin) DestroyChild(*dolphin, "Point");
      for (const auto& c : charecters)
        if (c) SetColliderSize(*c, {0, 0});
      for (const auto& dolphin : dephin) {
        if (!dolphin) continue;
        const float speed = 10.0f - static_cast<float>(world().random.Range(0, 4));
        Ref<SceneController> host(this);
        Ref<Transform> d = dolphin;
        // Two legs, the second starting where the first ends: from (0, 0) a dolphin goes to (1,
        // -2) and then to (18.5, -2.7), while the camera moves 20.
        animation.MoveTo(*this, d, d->position() + Vec3(1, -2, 0), speed, [host, d] {
          if (host && d) AnimationController().MoveTo(*host, d, d->position() + Vec3(17.5f, -0.7f, 0), 5);
        });
      }
      DragStages::MoveCamera(*this, Vec3(20, 0, 0), 5, [self] {
        if (self) self->StartStage4();
      });
      break;
    case 4: {
      DragStages::ZoomCamera(*this, 17, ZoomSpeed, 18);
      skipCicle = true;
      skiping = true;
      for (const auto& ball : balls)
        if (ball) world().Destroy(ball->object());
      engine::log::Debug("FFFF:{}", moveingObject);
      // Dolphin i goes to child i of the current group; dolphins beyond the group's children stay
      // where they are.
      if (homeNumber < static_cast<int>(homsd.size()) && homsd[static_cast<size_t>(homeNumber)]) {
        const Transform& group = *homsd[static_cast<size_t>(homeNumber)];
        for (size_t i = 0; i < dephin.size() && static_cast<int>(i) < group.childCount(); ++i)
          if (dephin[i]) animation.MoveTo(*this, dephin[i], Ref<Transform>(&group.GetChild(static_cast<int>(i))), 5.5f);
      }
      DragStages::MoveCamera(*this, Vec3(20, 0, 0), 5.5f, [self] {
        if (self) self->StartStage5();
      });
      // Raised as the ride begins, so the first HouseVisit already reads the group after this one.
      homeNumber += 1;
      break;
    }
    case 5:
      Win();
      break;
    default:
      break;
  }
}

void SceneController::StartStage2() {
  // SetGame also clears skiping in this call; if that stayed set, the next LateUpdate would raise
  // skipCicle again.
  skipCicle = false;
  SetGame(fishes, ships, true);
  for (const auto& ship : ships) {
    if (!ship) continue;
    SetChildActive(*ship, "Fishing", true);
    SetChildActive(*ship, "1", false);
  }
}

void SceneController::StartStage3() {
  const AnimationController animation;
  for (const auto& ball : balls)
    if (ball) ball->object().SetActive(true);
  Ref<SceneController> self(this);
  for (const auto& dolphin : dephin) {
    if (!dolphin) continue;
    dolphin->object().SetActive(true);
    // Each dolphin is lowered by 1 and halved, then the move brings it back to its old height
    // while it grows to full size and fades in.
    dolphin->SetPosition(dolphin->position() - Vec3(0, 1, 0));
    dolphin->localScale = Vec3(0.5f, 0.5f, 1);
  }
  for (const auto& dolphin : dephin) {
    if (!dolphin) continue;
    animation.MoveTo(*this, dolphin, dolphin->position() + Vec3(1, 1, 1), 3, [self] {
      if (self) self->StartRoutine(shakeObjects(self, self->dephin, 0.5f, 0.1f, 0, 0, false, false));
    });
    animation.ScaleMove(*this, dolphin, Vec3(1, 1, 1), 5);
    if (auto* r = dolphin->object().Get<engine::SpriteRenderer>()) {
      r->color = engine::Color{1, 1, 1, 0};
      Ref<engine::SpriteRenderer> renderer(r);
      animation.PropertyAnimation(
          *this, {},
          [renderer](float v) {
            if (renderer) renderer->color.a = v;
          },
          1, 0, 6, {}, 0.01f);
    }
  }
  for (const auto& ship : ships) {
    if (!ship) continue;
    DestroyChild(*ship, "Fishing");
    SetChildActive(*ship, "1", true);
  }
  List rising;
  for (const auto& ball : balls) {
    if (!ball) continue;
    // The balls start 2 units low and rise to where they stood.
    ball->SetPosition(ball->position() - Vec3(0, 2, 0));
    ball->localScale = Vec3(0.1f, 0.1f, 1);
    animation.MoveTo(*this, ball, ball->position() + Vec3(0, 2, 0), 3);
    rising.push_back(ball);
  }
  // A copy, as the grow-in orders its list by x; the balls keep their order.
  animation.ArrayScaleAnimation(rising, kivro::Animation::SortingType::byX, *this, Vec3(1, 1, 1), 3);
  SetGame(balls, dephin, true);
  // SetGame ran while the balls were still low, so the start position is set to the end of the
  // rise. A ball placed at y 1 is lowered to -1 and gets a start position of y 1.
  for (size_t j = 0; j < drugObjects.size() && j < balls.size(); ++j)
    if (balls[j]) drugObjects[j]->startPosition = balls[j]->position() + Vec3(0, 2, 0);
  canShakeObjects = true;
}

void SceneController::StartStage4() {
  SetGame(dephin, charecters, true);
  if (howToPlay) HowToPlayInit(dephin, charecters, ConditionTo, OlderHintWait);
}

void SceneController::StartStage5() {
  skiping = false;
  for (const auto& c : charecters) {
    if (!c) continue;
    // Puts each character on its holder's origin before SetGame builds the draggables.
    c->localPosition = Vec3(0);
    SetColliderSize(*c, RideCollider);
  }
  SetGame(charecters, homes, true);
  for (const auto& d : drugObjects) {
    // Moves still running on a draggable would pull it away from the position set next.
    for (const auto& handle : d->moveCoroutines) StopRoutine(handle);
    d->moveCoroutines.clear();
    if (!d->transform) continue;
    d->transform->SetPosition(d->startPosition);
    Ref<Transform> item = d->transform;
    // After 0.1 s the item is put on its holder's origin once more, which overrides the start
    // position set above.
    AnimationController().WaitFor(
        *this,
        [item] {
          if (!item) return;
          item->localPosition = Vec3(0);
          SetColliderSize(*item, RideCollider);
        },
        StartFixWait);
  }
  // The first hint offers only the leftmost house and the rider of the same name: with houses at x
  // 40, 62 and 80, the one at 40. It needs the drugObjects that SetGame has just made.
  Transform* leftmost = findMin(homes);
  if (leftmost == nullptr) return;
  List offered;
  for (const auto& d : drugObjects)
    if (d->transform && d->transform->name() == leftmost->name()) offered.push_back(d->transform);
  HowToPlayInit(offered, {Ref<Transform>(leftmost)}, ConditionTo, OlderHintWait);
}

// Moves the scene on to the next house after a right drop. Returns false, changing nothing, when
// homeNumber is past the last group; with three groups, values 1 and 2 travel on and 3 does not.
bool SceneController::HouseVisit(Transform& dropped) {
  engine::log::Debug("true");
  const int h = homeNumber;
  if (h >= static_cast<int>(homsd.size())) return false;
  if (h == 2)
    DragStages::ZoomCamera(*this, 19, ZoomSpeed, 17);
  else
    DragStages::ZoomCamera(*this, 17, ZoomSpeed, 18);
  // The camera's way depends on the visit: 22 units for homeNumber 1, 20 for 2 and 40 otherwise.
  const float d = h == 1 ? 22.0f : h == 2 ? 20.0f : 40.0f;
  // The dropped rider already hangs under the house, so it isn't hidden together with its former
  // holder.
  if (formerParent_) formerParent_->object().SetActive(false);

  Ref<SceneController> self(this);
  AnimationController().WaitFor(
      *this,
      [self] {
        if (self) self->SetUpHint(self->homes);
      },
      HouseHintWait);
  Ref<Transform> placed(&dropped);
  // The ride waits until no item is dragged or gliding back, because the start positions are about
  // to change.
  StartRoutine(AnimationController().WairWhile(
      [self] { return self && self->moveingObject; },
      [self, placed, d] {
        if (!self) return;
        engine::log::Debug("DDDD:{}", self->moveingObject);
        const size_t next = static_cast<size_t>(self->homeNumber);
        if (next < self->homsd.size() && self->homsd[next]) {
          const Transform& group = *self->homsd[next];
          // Draggable i and dolphin i use the same child i, so a rider's new start position is the
          // spot its dolphin is heading for.
          for (size_t i = 0; i < self->drugObjects.size() && static_cast<int>(i) < group.childCount(); ++i)
            self->drugObjects[i]->startPosition = group.GetChild(static_cast<int>(i)).position();
          for (size_t i = 0; i < self->dephin.size() && static_cast<int>(i) < group.childCount(); ++i) {
            engine::log::Debug("{}", self->homeNumber);
            if (self->dephin[i])
              AnimationController().MoveTo(*self, self->dephin[i], Ref<Transform>(&group.GetChild(static_cast<int>(i))),
                                           4);
          }
        }
        // Nothing may be dragged during the camera move. On arrival all but the rider just placed
        // become active again, including one from an earlier house; the name test in
        // ConditionToAction keeps a repeated drop of that one from counting.
        for (const auto& item : self->drugObjects) item->active = false;
        DragStages::MoveCamera(*self, Vec3(d, 0, 0), 4.3f, [self, placed] {
          if (!self) return;
          for (const auto& item : self->drugObjects)
            if (item->transform != placed) item->active = true;
        });
        self->homeNumber += 1;
      }));
  return true;
}

// Reached from CarDrive once all the drops of stage 5 are counted. Hides characters and dolphins
// by the same index, then reports the end and shows the party.
void SceneController::Win() {
  skipCicle = true;
  for (size_t i = 0; i < charecters.size(); ++i) {
    if (charecters[i]) charecters[i]->object().SetActive(false);
    if (i < dephin.size() && dephin[i]) dephin[i]->object().SetActive(false);
  }
  kivro::ReportGameEnd();
  kivro::PlayEffect(kivro::Effect::Win);
  won_ = true;
  if (PartyTransform) PartyTransform->object().SetActive(true);
  engine::log::Debug("_____________");
}

// Repeats a shake of the given length until canShakeObjects falls or the controller is gone. The
// list is taken by value because the coroutine goes on after the caller has returned. Both
// conditions are tested between rounds, so with a time of 0.5 the loop can take up to half a
// second to end.
engine::Routine SceneController::shakeObjects(Ref<SceneController> self, List objects, float time, float strength,
                                              int vibrato, float randomness, bool snapping, bool fadeOut) {
  while (self && self->canShakeObjects) {
    for (const auto& o : objects)
      if (o) AnimationController().ShakePos(*self, o, time, strength, vibrato, randomness, snapping, fadeOut);
    engine::log::Debug("Shake");
    co_await engine::wait::Seconds{time};
  }
}

}  // namespace Colors::Sea
