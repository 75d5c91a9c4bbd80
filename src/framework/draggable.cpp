#include "framework/draggable.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "framework/services.h"

namespace kivro {

using engine::Ref;
using engine::Vec3;

namespace {

engine::Input& input() { return engine::World::Current().input; }

constexpr int kDraggedSortingOrder = 10;
constexpr float kReturnSpeed = 10;
constexpr float kReturnShakeAngle = 10;
constexpr float kReturnShakeSeconds = 0.5f;

}  // namespace

std::shared_ptr<CameraPointer> DragebleObject::cameraPointer;
bool DragebleObject::hasDrugingObject = false;

void CameraPointer::UpdatePoints() {
  if (!camera_) return;
  const engine::Vec2 screen = input().screenSize;
  const Vec3 lb = camera_->ScreenToWorldPoint({0, 0, 0});
  const Vec3 rt = camera_->ScreenToWorldPoint({screen.x, screen.y, 0});
  leftBottom = {lb.x, lb.y};
  rightTop = {rt.x, rt.y};
  wight = rightTop.x - leftBottom.x;
  hight = rightTop.y - leftBottom.y;
}

Vec3 CameraPointer::GetPoint(Vec3 s) const {
  const engine::Vec2 screen = input().screenSize;
  return {leftBottom.x + wight * s.x / screen.x, leftBottom.y + s.y / screen.y * hight, 0};
}

DragebleObject::DragebleObject(Ref<engine::Transform> t, Vec3 start, ConditionTo test, PlaceList places,
                               Ref<engine::Component> host, ConditionAction action) {
  Construct(std::move(t), start, std::move(test), std::move(places), std::move(host), std::move(action));
}

DragebleObject::DragebleObject(Ref<engine::Transform> t, Vec3 start, ConditionTo test, PlaceList places, float radius,
                               ConditionAction action, Ref<engine::Component> host) {
  gridSize = radius;
  Construct(std::move(t), start, std::move(test), std::move(places), std::move(host), std::move(action));
  if (auto* r = Renderer()) sortPos = r->sortingOrder;
}

void DragebleObject::Construct(Ref<engine::Transform> t, Vec3 start, ConditionTo test, PlaceList places,
                               Ref<engine::Component> host, ConditionAction action) {
  if (host && dynamic_cast<IParticle*>(host.Get()) == nullptr)
    throw std::invalid_argument("a draggable's host must show the right-answer effect (IParticle)");
  cameraPointer = std::make_shared<CameraPointer>(engine::Camera::main());
  // Computed here as well as at every grab, so that a drag under way when another item is made
  // keeps a valid mapping.
  cameraPointer->UpdatePoints();
  transform = std::move(t);
  placeObjects = std::move(places);
  mono = std::move(host);
  startPosition = start;
  conditionTo = std::move(test);
  // The stored action speaks the item's name first. It must not keep the item alive.
  conditionAction = [this, game = std::move(action)](engine::Transform& target, engine::Transform& item) {
    engine::log::Debug("placed {} on {}", item.object().name, target.object().name);
    AudioSpell(SetSpellNameFind(item));
    if (game) game(target, item);
  };
  mouseInput_ = !engine::Application::isMobile();
  if (auto* r = Renderer()) restingOrder_ = r->sortingOrder;
  onDrug = true;
  onDrugDetection = true;
  maxDistance = 0;
  drugStartAction = [this] {
    engine::log::Debug("Event");
    return isDraging;
  };
}

engine::SpriteRenderer* DragebleObject::Renderer() const {
  return transform ? transform->object().Get<engine::SpriteRenderer>() : nullptr;
}

IParticle* DragebleObject::Particle() const { return mono ? dynamic_cast<IParticle*>(mono.Get()) : nullptr; }

void DragebleObject::Update() {
  // The owner's step helper holds this item while it runs, so an action that clears the list
  // cannot free it mid-step.
  RuntimeAnimation();
  if (mouseInput_)
    MouseInputDown();
  else
    TouchInputDown();
  if (isDraging && transform) {
    if (mouseInput_)
      MouseInputStay();
    else
      TouchInputStay();
  }
  if (InputUp() && isDraging && active) Release();
}

void DragebleObject::MouseInputDown() {
  if (input().GetMouseButtonDown(0) && active) InputDown(input().mousePosition(), -1);
}

void DragebleObject::TouchInputDown() {
  // The list is copied: a grab never changes it, but the engine's list is not ours to hold.
  const std::vector<engine::Touch> touches = input().touches();
  for (const auto& touch : touches) {
    if (touch.phase != engine::TouchPhase::Began) continue;
    // A finger id comes back with a new touch. A record left by an earlier touch of that id
    // (two fingers lifted in one frame, and only the first was seen) must not let the new
    // touch carry this item.
    std::erase_if(fingerMoves, [&](const FingerMove& f) { return f.fingerId == touch.fingerId; });
    if (active) InputDown({touch.position, 0}, touch.fingerId);
  }
}

void DragebleObject::InputDown(Vec3 position, int id) {
  if (!transform) return;
  cameraPointer->UpdatePoints();
  const Vec3 p = cameraPointer->GetPoint(position);
  if (phisicsDetection) {
    engine::Collider2D* hit = engine::physics::OverlapPoint({p.x, p.y});
    if (hit == nullptr || &hit->transform() != transform.Get()) return;
  } else {
    const Vec3 here = transform->position();
    if (glm::distance(engine::Vec2(here), engine::Vec2(p)) >= detectionsize) return;
  }
  // Grabbed in its flight home, the item is still raised for dragging: it rested as it did before.
  if (auto* r = Renderer(); r != nullptr && !moveingBack) restingOrder_ = r->sortingOrder;
  StopMoves();
  const bool wasDragging = isDraging;
  isDraging = true;
  grabFrame_ = engine::World::Current().time.frameCount;
  engine::log::Debug("grabbed {}", transform->object().name);
  if (phisicsDetection) hasDrugingObject = true;
  // A new drag: fingers that held the item in an earlier one and are still down (it was let go
  // when another finger lifted) have no hold on it now.
  if (!wasDragging) fingerMoves.clear();
  if (id >= 0) fingerMoves.emplace_back(id);
  dragDelta_ = transform->position() - p;
  if (auto* r = Renderer()) r->sortingOrder = kDraggedSortingOrder;
  if (phisicsDetection && drugStartAction) drugStartAction();
  Bounce(phisicsDetection ? 1.1f : 1.2f);
}

void DragebleObject::StopMoves() {
  if (mono)
    for (const auto& h : moveCoroutines) mono->StopRoutine(h);
  moveCoroutines.clear();
}

void DragebleObject::Bounce(float factor) {
  if (!bounceCan_ || !mono || !transform) return;
  bounceCan_ = false;
  mono->StartRoutine(BounceRoutine(weak_from_this(), transform, factor));
}

engine::Routine DragebleObject::BounceRoutine(std::weak_ptr<DragebleObject> item, Ref<engine::Transform> t,
                                              float factor) {
  constexpr float kLeg = 0.125f;  // the toolbox's ScaleMove at speed 1
  Vec3 base = t ? t->localScale : Vec3(1.0f);
  Vec3 written = base;
  for (int leg = 0; leg < 2; ++leg) {
    float time = 0;
    while (time <= kLeg && t) {
      // Another animation (a grow-in) set the scale since the last step: that is the size to bounce.
      if (t->localScale != written) base = t->localScale;
      const float s = std::abs(std::sin(time / kLeg * std::numbers::pi_v<float> / 2));
      const float k = leg == 0 ? 1 + (factor - 1) * s : factor + (1 - factor) * s;
      written = base * k;
      t->localScale = written;
      co_await engine::wait::NextFrame{};
      time += engine::World::Current().time.deltaTime;
    }
  }
  if (t) t->localScale = t->localScale != written ? t->localScale : base;
  if (auto self = item.lock()) self->bounceCan_ = true;
}

void DragebleObject::MouseInputStay() { InputStay(input().mousePosition()); }

const FingerMove* DragebleObject::FindMove(size_t j) const {
  const auto& touches = input().touches();
  if (j >= touches.size()) return nullptr;
  for (const auto& f : fingerMoves)
    if (f.fingerId == touches[j].fingerId) return &f;
  return nullptr;
}

void DragebleObject::TouchInputStay() {
  const std::vector<engine::Touch> touches = input().touches();
  for (size_t j = 0; j < touches.size(); ++j) {
    if (touches[j].phase != engine::TouchPhase::Moved || !active || FindMove(j) == nullptr) continue;
    InputStay({touches[j].position, 0});
    return;
  }
}

void DragebleObject::InputStay(Vec3 position) {
  if (!transform) return;
  const Vec3 p = cameraPointer->GetPoint(position);
  // A mouse held down goes on reporting beyond the window's edge; the item stays in view, at the
  // edge nearest the pointer, so that it never has to come home from off the screen.
  Vec3 target = p + dragDelta_;
  target.x = std::clamp(target.x, cameraPointer->leftBottom.x, cameraPointer->rightTop.x);
  target.y = std::clamp(target.y, cameraPointer->leftBottom.y, cameraPointer->rightTop.y);
  const float k = glm::clamp(engine::World::Current().time.deltaTime * 30.0f, 0.0f, 1.0f);
  const Vec3 here = transform->position();
  transform->SetPosition(here + (target - here) * k);
  if (onDrug) DragDetection(position);
}

bool DragebleObject::InputUp() {
  if (mouseInput_) return input().GetMouseButtonUp(0);
  for (const auto& touch : input().touches()) {
    if (touch.phase != engine::TouchPhase::Ended) continue;
    const auto before = fingerMoves.size();
    std::erase_if(fingerMoves, [&](const FingerMove& f) { return f.fingerId == touch.fingerId; });
    // A finger that lifts in the very frame in which another finger grabs this item ends the
    // gesture before, not this one: a quick second drag must not be dropped as it starts.
    return !(grabFrame_ == engine::World::Current().time.frameCount && fingerMoves.size() == before);
  }
  return false;
}

const std::vector<PlacePtr>& DragebleObject::CheckDetection(bool drag) {
  savedPlaces.clear();
  if (!transform) return savedPlaces;
  const Vec3 here = transform->position();
  if (detactionSave && drag) {
    if (!savedTrue_) return savedPlaces;
    const Ref<engine::Transform> t = savedTrue_->Transform();
    const float r = isDraging ? gridSize : onDrugGridSize;
    if (t && glm::distance(t->position(), here) < r) savedPlaces.push_back(savedTrue_);
    return savedPlaces;
  }
  if (!placeObjects) return savedPlaces;
  float best = gridSize + 1;
  const float r = drag && isDraging ? onDrugGridSize : gridSize;
  for (const auto& place : *placeObjects) {
    const Ref<engine::Transform> t = place ? place->Transform() : Ref<engine::Transform>();
    if (!t || t == transform) continue;  // a target that is gone cannot take the item
    const float d = glm::distance(t->position(), here);
    if (d < r && d < best) {
      if (distanceMin) best = d;
      if (!multiSelect) savedPlaces.clear();
      savedPlaces.push_back(place);
    }
  }
  return savedPlaces;
}

void DragebleObject::EndDrag() {
  isDraging = false;
  hasDrugingObject = false;
}

void DragebleObject::Release() {
  const std::vector<PlacePtr> found = CheckDetection(false);
  if (found.empty()) {
    moveingBack = true;
    MoveBack();
  } else {
    for (size_t i = 0; i < found.size(); ++i) {
      if (!conditionTo) continue;
      const Ref<engine::Transform> t = found[i]->Transform();
      if (t && transform && conditionTo(*t, *transform)) {
        Place(found[i], true);
        break;
      }
      if (i + 1 == found.size()) {
        moveingBack = true;
        shake = true;
        MoveBack();
      }
    }
  }
  EndDrag();
}

void DragebleObject::MeasurePath(Vec3 s) {
  if (lastVector == Vec3(0.0f)) lastVector = s;
  distance += glm::distance(lastVector, s);
  lastVector = s;
}

void DragebleObject::DragDetection(Vec3 screen) {
  if (!transform) return;
  if (detactionSave) {
    if (!savedTrue_) {
      if (!placeObjects || !conditionTo) return;
      for (size_t i = 0; i < placeObjects->size(); ++i) {
        const PlacePtr place = (*placeObjects)[i];
        const Ref<engine::Transform> t = place ? place->Transform() : Ref<engine::Transform>();
        if (!t || t == transform) continue;
        if (conditionTo(*t, *transform)) {
          savedTrue_ = place;
          break;
        }
      }
      return;
    }
    if (CheckDetection(true).empty()) {
      distance = 0;
      return;
    }
    MeasurePath(screen);
    if (distance <= maxDistance) return;
    if (onDrugDetection) EndDrag();
    const PlacePtr target = savedTrue_;
    Place(target, false);
    return;
  }
  const std::vector<PlacePtr> found = CheckDetection(true);
  if (found.empty()) return;
  MeasurePath(screen);
  if (distance <= maxDistance) return;
  for (size_t i = 0; i < found.size(); ++i) {
    const Ref<engine::Transform> t = found[i]->Transform();
    if (conditionTo && t && conditionTo(*t, *transform)) {
      if (onDrugDetection) EndDrag();
      Place(found[i], false);
      break;
    }
    if (i + 1 == found.size() && !onDrugDetection) MoveBack();
  }
  if (!onDrugDetection) EndDrag();
  distance = 0;
}

void DragebleObject::Place(const PlacePtr& place, bool atRelease) {
  const Ref<engine::Transform> target = place ? place->Transform() : Ref<engine::Transform>();
  if (!target || !transform) return;
  active = false;
  // A placement ends any return: an item grabbed in its flight home and then placed would
  // otherwise look as if it were still on its way back.
  moveingBack = false;
  engine::Transform& item = *transform;
  if (!mono) {
    item.SetPosition(target->position());
    item.SetRotation(target->rotation());
    conditionAction(*target, item);
    return;
  }
  if (!animated) {
    if (noPlasing) return;
    item.SetPosition(target->position());
    if (atRelease) item.SetRotation(target->rotation());
    if (auto* p = Particle()) p->instantiateParticle(target->position());
    if (!atRelease)
      if (auto* r = Renderer()) r->sortingOrder = sortPos;
    conditionAction(*target, item);
    return;
  }
  if (!moveTo) {
    if (atRelease) item.SetPosition(target->position());
    conditionAction(*target, item);
    return;
  }
  Animation::AnimationController toolbox;
  if (scaleMove) {
    engine::log::Debug("aa");
    toolbox.ScaleMove(*mono, item, target->localScale, 5);
  }
  std::weak_ptr<DragebleObject> weak = weak_from_this();
  moveCoroutines.push_back(toolbox.MoveTo(*mono, item, *target, gridSize * 5.0f / 3.0f, [weak, target] {
    auto self = weak.lock();
    if (!self || !target || !self->transform) return;
    if (auto* p = self->Particle()) p->instantiateParticle(target->position());
    self->conditionAction(*target, *self->transform);
    // After the game's action, which may set `sortPos` to its slot's order.
    if (self->transform)
      if (auto* r = self->Renderer()) r->sortingOrder = self->sortPos;
  }));
}

void DragebleObject::MoveBack() {
  if (!mono) {
    if (transform) transform->SetPosition(startPosition);
    if (moveBackAction) moveBackAction();
    return;
  }
  PlayEffect(Effect::Wrong);
  moveingBack = true;
  std::weak_ptr<DragebleObject> weak = weak_from_this();
  auto flyHome = [weak] {
    auto self = weak.lock();
    if (!self || !self->transform || !self->mono) return;
    self->moveCoroutines.push_back(Animation::AnimationController().MoveTo(
        *self->mono, *self->transform, self->startPosition, kReturnSpeed,
        [weak] {
          auto s = weak.lock();
          if (!s) return;
          // Home again the item waits to be moved: never lower than it rested before the grab,
          // so that it cannot end behind scenery that it stood in front of.
          if (auto* r = s->Renderer()) r->sortingOrder = std::max(s->sortPos, s->restingOrder_);
          s->moveingBack = false;
          s->canShake = true;
          if (s->moveBackAction) s->moveBackAction();
        },
        false, 0, self->rotationSave));
  };
  if (canShake && shake && transform) {
    canShake = false;
    shake = false;
    engine::Routine wobble = Animation::AnimationController().IEshakeRot(*transform, kReturnShakeAngle, flyHome,
                                                                         kReturnShakeSeconds, 2, rotationSave);
    moveCoroutines.push_back(mono->StartRoutine(std::move(wobble)));
  } else {
    shake = false;
    flyHome();
  }
}

void DragebleObject::UpdateDrugRetectionInit() {
  onDrugDetection = true;
  onDrug = true;
  maxDistance = 0;
}

std::string DragebleObject::SetSpellNameFind(engine::Transform& tr) const {
  switch (spellNameFindType) {
    case SpellNameFindType::byTransformName:
      return tr.object().name;
    case SpellNameFindType::bySpriteName: {
      auto* r = tr.object().Get<engine::SpriteRenderer>();
      return r != nullptr && r->sprite ? r->sprite->name : std::string();
    }
    case SpellNameFindType::byTransformChildName:
      return tr.childCount() > 0 ? tr.GetChild(0).object().name : std::string();
  }
  return {};
}

void DragebleObject::AudioSpell(const std::string& name) { SpeakName(name); }

}  // namespace kivro
