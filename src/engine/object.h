// The scene graph: objects with a transform, children and components.
//
// Objects own their children and their components. Destroy() only marks; the world frees marked
// things at the end of the frame, after which every Ref to them tests false.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace engine {

class Object;
class Component;
class Scene;
class World;

/// Placement of an object relative to its parent. Rotations are full 3D (cards turn about y).
class Transform final : public Tracked {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}

  Object& object() const { return *owner_; }
  const std::string& name() const;

  Vec3 localPosition{0.0f};
  Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale{1.0f};

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  /// Euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation); }
  void SetLocalEulerAngles(Vec3 degrees) { localRotation = EulerToQuat(degrees); }
  /// World scale, ignoring rotation skew.
  Vec3 lossyScale() const;

  Mat4 LocalMatrix() const;
  Mat4 LocalToWorld() const;
  /// Never NaN: an axis of zero scale maps to zero.
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }
  Vec3 InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  Transform* parent() const;
  /// Moves this object under `parent` (nullptr: to its scene's roots). With
  /// `worldPositionStays` the world placement is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform& GetChild(int index) const;  // throws std::out_of_range
  /// Child by name, or a path "a/b/c" of names; nullptr if none.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Transform& other) const;

  std::string DebugPath() const override;

 private:
  Object* owner_;
};

/// Base of every behaviour attached to an object. The world calls the virtual steps.
class Component : public Tracked {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  Object& object() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Called once, when the object is first active (after the scene's fields are all set).
  virtual void Awake() {}
  virtual void OnEnable() {}
  /// Called once, before the first Update, at the first activation.
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Overlay pass, after the scene is drawn.
  virtual void OnOverlay() {}

  /// A copy with the same field values, for template copies. See Behaviour<>.
  virtual std::unique_ptr<Component> Clone() const = 0;

  template <class T>
  T* GetComponent() const;

  /// Starts a routine hosted by this component; its first step runs at once.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  std::string DebugPath() const override;

 private:
  friend class Object;
  friend class Transform;
  friend class World;
  Object* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyPending_ = false;
};

/// Gives a component its Clone() by copy construction.
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

/// A component without behaviour.
class EmptyComponent final : public Behaviour<EmptyComponent> {};

class Object final : public Tracked {
 public:
  explicit Object(std::string name = "Object");
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  /// Adds a component. In a running scene it wakes at once when the object is active;
  /// while a scene is being built it wakes after the builder has set all fields.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* Get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyPending_) out.push_back(t);
    return out;
  }
  /// Depth first, this object included.
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = Get<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetInParent() const {
    for (const Object* o = this; o != nullptr; o = o->parent_) {
      if (auto* t = o->Get<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Object* parentObject() const { return parent_; }
  bool destroyPending() const { return destroyPending_; }

  std::string DebugPath() const override;

 private:
  friend class Transform;
  friend class Component;
  friend class World;
  friend class Scene;

  void Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetAll<T>()) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
  }
  void SetSceneRecursive(Scene* scene);

  Transform transform_;
  Scene* scene_ = nullptr;
  Object* parent_ = nullptr;
  bool active_ = true;
  bool destroyPending_ = false;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->Get<T>();
}

}  // namespace engine
