// Draggable items and drop targets: a picture the child picks up by mouse or finger, drags and
// drops onto its place, with the target search, the game's drop test, placing and the return home.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/routine.h"

namespace kivro {

/// Anything whose transform serves as a drop target or as an end of a hint move.
class IPlaceObject {
 public:
  virtual ~IPlaceObject() = default;
  virtual engine::Ref<engine::Transform> Transform() const = 0;
  virtual void SetTransform(engine::Ref<engine::Transform> transform) = 0;
};
using PlacePtr = std::shared_ptr<IPlaceObject>;
/// A controller's list of places. Draggables hold the list itself, not a copy, so a game that
/// changes its places changes them for every item.
using PlaceList = std::shared_ptr<std::vector<PlacePtr>>;

/// The plain target: a scene object's transform.
class PlaceObject : public IPlaceObject {
 public:
  explicit PlaceObject(engine::Ref<engine::Transform> transform) : transform_(std::move(transform)) {}
  engine::Ref<engine::Transform> Transform() const override { return transform_; }
  void SetTransform(engine::Ref<engine::Transform> transform) override { transform_ = transform; }

 private:
  engine::Ref<engine::Transform> transform_;
};

/// Shows the right-answer effect at a world position.
class IParticle {
 public:
  virtual ~IParticle() = default;
  virtual void instantiateParticle(engine::Vec3 pos) = 0;
};

/// Speaks a name.
class ISpell {
 public:
  virtual ~ISpell() = default;
  virtual void SpellSprite(const std::string& name) = 0;
};

/// Linear screen-to-world mapping over the main camera's visible rectangle.
/// `UpdatePoints` must run before the first `GetPoint`.
class CameraPointer {
 public:
  explicit CameraPointer(engine::Camera* camera) : camera_(camera) {}
  engine::Vec2 leftBottom{0.0f};
  engine::Vec2 rightTop{0.0f};
  float wight = 0;
  float hight = 0;
  void UpdatePoints();
  /// Screen pixels (origin bottom left) to world, z = 0.
  engine::Vec3 GetPoint(engine::Vec3 point) const;

 private:
  engine::Ref<engine::Camera> camera_;
};

/// A finger that grabbed an item.
class FingerMove {
 public:
  explicit FingerMove(int id) : fingerId(id) {}
  int fingerId;
};

enum class SpellNameFindType : uint8_t { byTransformName = 0, bySpriteName = 1, byTransformChildName = 2 };

/// One draggable item, owned by its controller's list (by shared_ptr: make it with
/// std::make_shared) and stepped by the controller once a frame through `StepDraggables`.
/// Its routines run on the host, the game's controller, which must be an IParticle.
class DragebleObject : public IPlaceObject, public std::enable_shared_from_this<DragebleObject> {
 public:
  /// The game's drop test, (target, dragged item).
  using ConditionTo = std::function<bool(engine::Transform& target, engine::Transform& item)>;
  /// What a valid drop does, (target, dragged item).
  using ConditionAction = std::function<void(engine::Transform& target, engine::Transform& item)>;
  using BoolReturnFunction = std::function<bool()>;

  DragebleObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                 PlaceList placeObjects, engine::Ref<engine::Component> mono, ConditionAction conditionAction);
  /// As above, with the drop radius and the sorting order taken from the item's renderer.
  DragebleObject(engine::Ref<engine::Transform> transform, engine::Vec3 startPosition, ConditionTo conditionTo,
                 PlaceList placeObjects, float gridSize, ConditionAction conditionAction,
                 engine::Ref<engine::Component> mono);
  ~DragebleObject() override = default;
  DragebleObject(const DragebleObject&) = delete;
  DragebleObject& operator=(const DragebleObject&) = delete;

  engine::Ref<engine::Transform> Transform() const override { return transform; }
  void SetTransform(engine::Ref<engine::Transform> t) override { transform = t; }

  /// The per-frame step.
  void Update();
  /// A grab attempt at a screen position; `id` is the finger, -1 for the mouse.
  void InputDown(engine::Vec3 position, int id);
  void MouseInputDown();
  void TouchInputDown();
  /// Follows the pointer at a screen position.
  void InputStay(engine::Vec3 position);
  void MouseInputStay();
  void TouchInputStay();
  /// Whether a release happened in this frame.
  bool InputUp();

  /// The target search; returns `savedPlaces` itself, valid until the next search.
  const std::vector<PlacePtr>& CheckDetection(bool onDrug);
  /// The return to `startPosition`.
  void MoveBack();
  void UpdateDrugRetectionInit();

  engine::Ref<engine::Transform> transform;
  bool shake = false;
  engine::Ref<engine::Component> mono;
  engine::Vec3 startPosition{0.0f};
  bool isDraging = false;
  bool active = true;
  std::vector<engine::RoutineHandle> moveCoroutines;
  int sortPos = 0;
  float gridSize = 3;
  bool onDrug = true;
  float onDrugGridSize = 1;
  float distance = 0;
  engine::Vec3 lastVector{0.0f};
  bool animated = true;
  bool noPlasing = false;
  std::vector<FingerMove> fingerMoves;
  bool scaleMove = false;
  bool phisicsDetection = true;
  float detectionsize = 1;
  bool canShake = true;
  bool rotationSave = true;
  bool onDrugDetection = true;
  bool detactionSave = true;
  bool moveTo = true;
  bool multiSelect = false;
  bool moveingBack = false;
  std::function<void()> moveBackAction;
  BoolReturnFunction drugStartAction;
  SpellNameFindType spellNameFindType = SpellNameFindType::byTransformName;
  std::vector<PlacePtr> savedPlaces;

  /// One mapping shared by all draggables; every constructor replaces it.
  static std::shared_ptr<CameraPointer> cameraPointer;
  /// True from a grab by collider until a release or a placement during the drag.
  static bool hasDrugingObject;

 protected:
  /// Called first in every per-frame step.
  virtual void RuntimeAnimation() {}

  ConditionTo conditionTo;
  ConditionAction conditionAction;
  PlaceList placeObjects;
  float maxDistance = 0;
  bool distanceMin = false;

 private:
  void Construct(engine::Ref<engine::Transform> t, engine::Vec3 start, ConditionTo test, PlaceList places,
                 engine::Ref<engine::Component> host, ConditionAction action);
  void Release();
  /// The record of the finger of touch `j` of this frame's touch list, or none.
  const FingerMove* FindMove(size_t j) const;
  void DragDetection(engine::Vec3 screen);
  void MeasurePath(engine::Vec3 screen);
  void EndDrag();
  /// Places the item on a target whose drop test has passed.
  void Place(const PlacePtr& target, bool atRelease);
  /// The grab bounce: up to `factor` times the scale and back, 0.125 s each way on the toolbox's
  /// eased curve. It scales whatever size the item has meanwhile been given, so a grab during a
  /// grow-in ends at the grown size rather than at the size of the moment of the grab.
  void Bounce(float factor);
  static engine::Routine BounceRoutine(std::weak_ptr<DragebleObject> item, engine::Ref<engine::Transform> t,
                                       float factor);
  void StopMoves();
  std::string SetSpellNameFind(engine::Transform& tr) const;
  void AudioSpell(const std::string& name);
  engine::SpriteRenderer* Renderer() const;
  IParticle* Particle() const;

  engine::Vec3 dragDelta_{0.0f};
  bool mouseInput_ = true;
  bool bounceCan_ = true;
  PlacePtr savedTrue_;
  /// The sorting order the item had before its last grab raised it; a return gives back no less.
  int restingOrder_ = 0;
  /// The world frame of the last grab.
  uint64_t grabFrame_ = UINT64_MAX;
};
using DraggablePtr = std::shared_ptr<DragebleObject>;

/// Steps each item of a controller's list once. A drop action may clear the list or free the
/// item that runs it: the step holds every item while it runs and skips items that have left
/// the list meanwhile.
template <class D>
void StepDraggables(const std::vector<std::shared_ptr<D>>& list) {
  // A copy on purpose: a drop action may clear `list` while it is stepped.
  const std::vector<std::shared_ptr<D>> snapshot = list;  // NOLINT(performance-unnecessary-copy-initialization)
  for (const auto& item : snapshot) {
    bool listed = false;
    for (const auto& l : list) listed = listed || l == item;
    if (listed) item->Update();
  }
}

}  // namespace kivro
