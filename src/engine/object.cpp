/*
 * Keeps the tree of objects and sends components Awake, OnEnable and OnDisable as it changes. An
 * object in the tree is owned by one list, its parent's children or its scene's roots, and
 * reparenting moves the owning pointer between them. World positions, rotations and scales are not
 * stored but worked out by walking up the parents at each call. A change of parent or active flag
 * compares activeInHierarchy before and after, and notifies only if it differs and the scene is
 * live. The flags awoken_ and enabledCalled_ record which calls a component has had.
 */
#include "engine/object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// ---- Transform ----

const std::string& Transform::name() const { return owner_->name; }

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

Mat4 Transform::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition);
  m = m * glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

Mat4 Transform::LocalToWorld() const {
  Mat4 m = LocalMatrix();
  for (const Object* p = owner_->parent_; p != nullptr; p = p->parent_) m = p->transform_.LocalMatrix() * m;
  return m;
}

namespace {
// A zero scale has no inverse; 0 keeps the result finite and maps the flattened axis to 0.
Vec3 SafeInverse(Vec3 s) {
  auto inv = [](float v) { return std::abs(v) < 1e-12f ? 0.0f : 1.0f / v; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}
// Undoes LocalMatrix in reverse order. The conjugate is the inverse only of a unit quaternion, so
// localRotation must stay normalized.
Mat4 InverseLocal(const Transform& t) {
  Mat4 m = glm::scale(Mat4(1.0f), SafeInverse(t.localScale));
  m = m * glm::mat4_cast(glm::conjugate(t.localRotation));
  return glm::translate(m, -t.localPosition);
}
}  // namespace

Mat4 Transform::WorldToLocal() const {
  Mat4 m = InverseLocal(*this);
  // The inverse of a product reverses its order, so parents are appended on the right here, but on
  // the left in LocalToWorld.
  for (const Object* p = owner_->parent_; p != nullptr; p = p->parent_) m = m * InverseLocal(p->transform_);
  return m;
}

Vec3 Transform::position() const { return Vec3(LocalToWorld()[3]); }

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  Quat q = localRotation;
  for (const Object* p = owner_->parent_; p != nullptr; p = p->parent_) q = p->transform_.localRotation * q;
  return q;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  // Normalizing keeps rounding errors from building up over repeated calls.
  localRotation = p ? glm::normalize(glm::conjugate(p->rotation()) * world) : world;
}

// Multiplies axis by axis and ignores rotations between levels. Under a parent scaled (2, 1, 1), a
// child turned 90 degrees about z still reports 2 on x, though its x axis is not stretched.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (const Object* p = owner_->parent_; p != nullptr; p = p->parent_) s *= p->transform_.localScale;
  return s;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  Object& self = *owner_;
  Object* target = newParent ? &newParent->object() : nullptr;
  if (target == self.parent_) return;
  // Checked before anything changes, so a refused move leaves the tree as it was.
  for (Object* p = target; p != nullptr; p = p->parent_)
    if (p == &self) throw std::invalid_argument("cannot parent an object under itself");

  // Read before the move, because these values depend on the old parent chain.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();

  // Take ownership out of the old holder.
  std::unique_ptr<Object> owned;
  auto take = [&](std::vector<std::unique_ptr<Object>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == &self; });
    if (it != list.end()) {
      owned = std::move(*it);
      list.erase(it);
    }
  };
  if (self.parent_)
    take(self.parent_->children_);
  else if (self.scene_)
    take(self.scene_->roots_);
  if (!owned) throw std::logic_error("object without holder");

  // parent_ still names the old parent here, so this is the activity before the move.
  const bool wasActive = self.activeInHierarchy();
  self.parent_ = target;
  if (target) {
    target->children_.push_back(std::move(owned));
    if (target->scene_ != self.scene_) self.SetSceneRecursive(target->scene_);
  } else {
    Scene* scene = self.scene_ ? self.scene_ : &World::Current().activeScene();
    scene->roots_.push_back(std::move(owned));
  }

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 parentScale = target ? target->transform_.lossyScale() : Vec3(1.0f);
    // World scale 6 under parent scale 3 gives local 2; a parent scale of zero gives 0.
    auto div = [](float a, float b) { return std::abs(b) < 1e-12f ? 0.0f : a / b; };
    localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y), div(worldScale.z, parentScale.z)};
  }
  const bool nowActive = self.activeInHierarchy();
  if (wasActive == nowActive || !World::Exists() || !World::Current().IsLive(self.scene_)) return;
  if (nowActive) {
    World::Current().WakeTree(self);
    return;
  }
  for (auto* c : self.GetAllInChildren<Component>(true))
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->StopAllRoutines();
      World::Guard(c, [c] { c->OnDisable(); });
    }
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) throw std::out_of_range("child index " + std::to_string(index));
  return owner_->children_[static_cast<size_t>(index)]->transform_;
}

// Walks one direct child per path part, and the first match in sibling order wins. An empty path
// returns this transform, and "arm/" finds the same child as "arm".
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : at->owner_->children_)
      if (child->name == part && !child->destroyPending_) {
        next = &child->transform_;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

// An object without a parent must belong to a scene, whose root list is searched instead.
int Transform::GetSiblingIndex() const {
  const auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == owner_) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
  const int from = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto owned = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  // The index counts in the list after removal, so it is the final place: moving A to 2 in A B C D
  // gives B C A D.
  list.insert(list.begin() + index, std::move(owned));
}

// True for the transform itself as well as for its ancestors.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Object* o = owner_; o != nullptr; o = o->parent_)
    if (o == other.owner_) return true;
  return false;
}

std::string Transform::DebugPath() const { return owner_->DebugPath(); }

// ---- Component ----

Component::Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}

Component::~Component() {
  // Components can be destroyed after the world has gone, hence the test. Otherwise their routines
  // must end with them.
  if (World::Exists()) World::Current().routines().StopAll(*this);
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
World& Component::world() const { return World::Current(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && owner_ != nullptr && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object or outside a live scene only the flag changes, and no call goes out.
  if (!owner_ || !owner_->activeInHierarchy() || !World::Current().IsLive(owner_->scene_)) return;
  if (enabled) {
    if (!awoken_) {
      awoken_ = true;
      World::Guard(this, [this] { Awake(); });
    }
    // enabled_ is tested again because Awake may have disabled the component.
    if (!enabledCalled_ && enabled_) {
      enabledCalled_ = true;
      World::Guard(this, [this] { OnEnable(); });
    }
  } else if (enabledCalled_) {
    // Cleared before the call, so that if OnDisable enables the component again, the nested
    // SetEnabled can send OnEnable.
    enabledCalled_ = false;
    World::Guard(this, [this] { OnDisable(); });
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Only an inactive object refuses a routine. A disabled component on an active object may start
  // one, and SetEnabled(false) stops none.
  if (!isActiveAndEnabled() && owner_ && !owner_->activeInHierarchy()) {
    log::Debug("routine not started: {} is inactive", DebugPath());
    return {};
  }
  return World::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { World::Current().routines().Stop(handle.id()); }
void Component::StopAllRoutines() { World::Current().routines().StopAll(*this); }

std::string Component::DebugPath() const {
  // The name comes from the compiler and may be mangled, so it suits logs only.
  std::string type = typeid(*this).name();
  return (owner_ ? owner_->DebugPath() : std::string("?")) + " [" + type + "]";
}

// ---- Object ----

Object::Object(std::string name_) : name(std::move(name_)), transform_(*this) {}

Object::~Object() {
  // Children first, then components, in reverse order of addition.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o != nullptr; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (active_ == active) return;
  const bool wasActive = activeInHierarchy();
  active_ = active;
  const bool nowActive = activeInHierarchy();
  // Under an inactive parent the flag is stored, but nothing changes in effect and no calls are
  // made.
  if (wasActive == nowActive || !World::Exists() || !World::Current().IsLive(scene_)) return;
  if (nowActive) {
    World::Current().WakeTree(*this);
  } else {
    for (auto* c : GetAllInChildren<Component>(true)) {
      // Stopped for components without OnEnable too, since a disabled one may be running routines.
      c->StopAllRoutines();
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        World::Guard(c, [c] { c->OnDisable(); });
      }
    }
  }
}

void Object::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  // The reference is taken before the pointer is moved away. It stays valid if Awake attaches more
  // components, because the list holds pointers.
  Component& c = *component;
  components_.push_back(std::move(component));
  if (World::Exists() && World::Current().IsLive(scene_) && activeInHierarchy() && c.enabled_) {
    c.awoken_ = true;
    World::Guard(&c, [&c] { c.Awake(); });
    // Awake may have disabled, enabled or destroyed the component, so all three flags are checked
    // afresh.
    if (c.enabled_ && !c.enabledCalled_ && !c.destroyPending_) {
      c.enabledCalled_ = true;
      World::Guard(&c, [&c] { c.OnEnable(); });
    }
  }
}

void Object::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

std::string Object::DebugPath() const {
  std::vector<const std::string*> names;
  // Names are gathered from the object up to its root, then read backwards, giving for example
  // "Level:Robot/Arm".
  for (const Object* o = this; o != nullptr; o = o->parent_) names.push_back(&o->name);
  std::string path = scene_ ? scene_->name() + ":" : std::string();
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (it != names.rbegin()) path += '/';
    path += **it;
  }
  return path;
}

}  // namespace engine
