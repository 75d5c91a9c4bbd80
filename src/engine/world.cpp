/*
 * Runs the scene lifecycle and the per-frame loop: building, waking, stepping and destroying
 * object trees. A scene is built unawake by its builder, waits as a request or a preload, and is
 * woken by ActivateScene once the old scene's objects are gone. Destroy only marks and queues;
 * FlushDestroyed later runs the callbacks and frees memory, so code in the middle of a pass keeps
 * valid pointers. Passes over components work on snapshots and recheck each entry, because a
 * callback may destroy, disable or create others. Frame fixes the order of all this and leaves the
 * scene switch to its end.
 */
#include "engine/world.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {
namespace {
// Set by the World constructor and cleared at the end of its destructor; Current and Exists read
// it.
World* g_world = nullptr;
}

// ---- Scene ----

Scene::Scene(World& world, int buildIndex, std::string name)
    : world_(&world), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
  // Destroy in reverse creation order so later objects may rely on earlier ones while going.
  while (!roots_.empty()) roots_.pop_back();
  DropTemplates();
  if (world_->loadTracker_ != nullptr) world_->loadTracker_->Forget(*this);
}

// Popping from the back fixes the order of destruction, which clearing the vector would not
// promise.
void Scene::DropTemplates() {
  while (!templates_.empty()) templates_.pop_back();
}

// The new object goes into roots_ and gets its scene before SetParent is called, even when a
// parent is given. The returned reference survives the move of the pointer, since the object
// itself stays where it is on the heap.
Object& Scene::Create(std::string name, Transform* parent) {
  auto owned = std::make_unique<Object>(std::move(name));
  Object& o = *owned;
  o.scene_ = this;
  roots_.push_back(std::move(owned));
  if (parent) o.transform().SetParent(parent, false);
  return o;
}

Object& Scene::CreateTemplate(std::string name) {
  auto owned = std::make_unique<Object>(std::move(name));
  Object& o = *owned;
  o.scene_ = nullptr;  // outside every scene: never woken, stepped or drawn
  templates_.push_back(std::move(owned));
  return o;
}

// Returns a snapshot of non-owning pointers without the roots marked for destruction, so a caller
// may change roots_ while it walks the result.
std::vector<Object*> Scene::roots() const {
  std::vector<Object*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_)
    if (!r->destroyPending()) out.push_back(r.get());
  return out;
}

// ---- World ----

World::World() : random(1), routines_(std::make_unique<RoutineScheduler>(*this)) {
  // Thrown before g_world is touched, so a failed second construction leaves the first world
  // current.
  if (g_world != nullptr) throw std::logic_error("only one world at a time");
  g_world = this;
  persistent_ = std::make_unique<Scene>(*this, -1, "Kept");
  persistent_->persistent_ = true;
  persistent_->loaded_ = true;
  active_ = std::make_unique<Scene>(*this, -1, "Empty");
  active_->loaded_ = true;
  loadTracker_ = &Resources::Tracker();
}

// The order matters: scenes go while the systems, the routines and g_world are still there, so
// destructors that run here can still reach them.
World::~World() {
  preloads_.clear();
  active_.reset();
  persistent_.reset();
  systems_.clear();
  addedSystems_.clear();
  routines_.reset();
  g_world = nullptr;
}

World& World::Current() {
  if (g_world == nullptr) throw std::logic_error("no world");
  return *g_world;
}
bool World::Exists() { return g_world != nullptr; }

// A scene being built or preloaded is not live, which is what keeps Instantiate from waking copies
// made by a builder.
bool World::IsLive(const Scene* scene) const {
  return scene != nullptr && scene->loaded_ && (scene == active_.get() || scene == persistent_.get());
}

// Returns false when the callback threw. The path is read after the callback has failed, so
// `where` must still exist then; null is allowed and logged as "?".
bool World::Guard(const Tracked* where, const std::function<void()>& callback) {
  try {
    callback();
    return true;
  } catch (const std::exception& e) {
    log::Error("{}: {}", where ? where->DebugPath() : "?", e.what());
  }
  return false;
}

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  // Registering an index again replaces its name and builder.
  builders_[buildIndex] = {std::move(name), std::move(builder)};
}

// While a builder runs, its scene takes precedence, so objects created without a parent land in it
// and not in the scene on show.
Scene& World::activeScene() const { return building_ ? *building_ : *active_; }

Object& World::CreateObject(std::string name, Transform* parent) {
  // The parent's scene wins. A parent inside a template has no scene, so the active one is used
  // instead.
  Scene& scene = parent && parent->object().scene() ? *parent->object().scene() : activeScene();
  return scene.Create(std::move(name), parent);
}

std::vector<Scene*> World::LiveScenes() const { return {persistent_.get(), active_.get()}; }

Object* World::Find(std::string_view name) const {
  for (Scene* s : LiveScenes())
    for (Object* root : s->roots()) {
      if (!root->activeInHierarchy()) continue;
      if (root->name == name) return root;
      std::vector<Object*> stack{root};
      while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (o->name == name && o->activeInHierarchy()) return o;
        // Children are pushed first to last and popped from the back, so the last child's subtree
        // is searched first. With children A and B that both hold an "X", the one under B is
        // returned.
        for (const auto& c : o->children()) stack.push_back(c.get());
      }
    }
  return nullptr;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (Scene* s : LiveScenes())
    for (Object* root : s->roots()) {
      std::vector<Object*> stack{root};
      while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // Leaving the loop here skips the whole subtree, as its children are never pushed.
        if (!o->activeInHierarchy() || o->destroyPending()) continue;
        if (o->tag == tag) out.push_back(o);
        // Pushed in reverse so that the first child is popped first: the result lists a parent
        // before its children and siblings in their order.
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
      }
    }
  return out;
}

// With several matches the first in FindAllWithTag's order wins, so persistent objects come before
// those of the active scene.
Object* World::FindWithTag(std::string_view tag) const {
  auto all = FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// ---- copies ----

namespace {

/// Collects Ref copies made while a tree is copied and points them into the copy afterwards.
class TreeRemapper final : public RefRemapper {
 public:
  void Track(RefBase* ref) override { refs.push_back(ref); }
  std::vector<RefBase*> refs;
  // Original to copy, for objects, transforms and components alike, since a reference may point at
  // any of them.
  std::unordered_map<const Tracked*, Tracked*> map;
};

// Copies one object without its children, components or active flag; Instantiate adds those in
// later passes.
std::unique_ptr<Object> CopyTree(const Object& src, TreeRemapper& remap) {
  auto copy = std::make_unique<Object>(src.name);
  copy->tag = src.tag;
  copy->layer = src.layer;
  copy->transform().localPosition = src.transform().localPosition;
  copy->transform().localRotation = src.transform().localRotation;
  copy->transform().localScale = src.transform().localScale;
  remap.map[&src] = copy.get();
  remap.map[&src.transform()] = &copy->transform();
  return copy;
}

}  // namespace

Object& World::Instantiate(const Object& original, Transform* parent) {
  TreeRemapper remap;
  // First the objects (so that every target exists), then the components with remapping on.
  struct Pair {
    const Object* src;
    Object* dst;
  };
  std::vector<Pair> pairs;
  std::function<std::unique_ptr<Object>(const Object&)> copyObjects = [&](const Object& src) {
    auto dst = CopyTree(src, remap);
    pairs.push_back({&src, dst.get()});
    for (const auto& child : src.children()) {
      // Children marked for destruction get no copy, so references to them find no entry in the
      // map and keep their old target.
      if (child->destroyPending()) continue;
      auto c = copyObjects(*child);
      c->parent_ = dst.get();
      dst->children_.push_back(std::move(c));
    }
    return dst;
  };
  // The source is walked in full before the copy is attached anywhere, so a parent that lies
  // inside the original cannot make the copy contain itself.
  std::unique_ptr<Object> root = copyObjects(original);

  std::vector<std::pair<Object*, std::unique_ptr<Component>>> comps;
  {
    RefRemapper*& current = RefRemapper::Current();
    // The previous remapper is put back afterwards, so that a nested copy does not end the outer
    // one's tracking.
    RefRemapper* outer = current;
    current = &remap;
    for (auto& [src, dst] : pairs)
      for (const auto& c : src->components()) {
        if (c->destroyPending_) continue;
        auto copy = c->Clone();
        remap.map[c.get()] = copy.get();
        comps.emplace_back(dst, std::move(copy));
      }
    current = outer;
  }
  // Runs only once the map is complete, because a component may refer to one that was cloned after
  // it. A reference to a sibling in the tree moves to the sibling's copy; one to an object outside
  // the tree stays as it is.
  for (RefBase* ref : remap.refs) {
    auto it = remap.map.find(ref->RawTracked());
    if (it != remap.map.end() && ref->Alive()) ref->Rebind(it->second);
  }

  // Attach: the copy keeps each object's own active flag.
  for (auto& [src, dst] : pairs) dst->active_ = src->active_;
  Object& o = *root;
  Scene& scene = parent && parent->object().scene() ? *parent->object().scene() : activeScene();
  root->SetSceneRecursive(&scene);
  scene.roots_.push_back(std::move(root));
  if (parent) o.transform().SetParent(parent, false);
  // Components join only after the copy has its scene and parent, so those steps work on a tree
  // without any.
  for (auto& [dst, comp] : comps) {
    comp->owner_ = dst;
    dst->components_.push_back(std::move(comp));
  }
  // In a scene that is not live yet the copy stays unawake until ActivateScene wakes the whole
  // scene.
  if (IsLive(&scene) && o.activeInHierarchy()) WakeTree(o);
  return o;
}

Object& World::Instantiate(const Object& original, Vec3 position, Quat rotation, Transform* parent) {
  Object& o = Instantiate(original, parent);
  o.transform().SetPosition(position);
  o.transform().SetRotation(rotation);
  return o;
}

void World::WakeTree(Object& root) {
  // Awake for the whole tree first, then OnEnable, as a scene load does.
  std::vector<Component*> list = root.GetAllInChildren<Component>(false);
  for (Component* c : list) {
    if (c->awoken_ || !c->enabled_ || c->destroyPending_) continue;
    Ref<Component> ref(c);
    // Set before the call, so a nested WakeTree does not wake it twice and an Awake that throws is
    // not tried again.
    c->awoken_ = true;
    Guard(c, [c] { c->Awake(); });
    (void)ref;
  }
  for (Component* c : list) {
    // A component destroyed by another's Awake is skipped.
    bool alive = false;
    // Only the address is compared, as the component may be gone. The test of `alive` must
    // therefore come first in the condition below, before anything reads through the pointer.
    for (Component* d : root.GetAllInChildren<Component>(false)) alive = alive || d == c;
    if (!alive || !c->enabled_ || c->enabledCalled_ || c->destroyPending_ || !c->owner_->activeInHierarchy()) continue;
    c->enabledCalled_ = true;
    Guard(c, [c] { c->OnEnable(); });
  }
}

// ---- destruction ----

void World::Destroy(Object& object) {
  // The mark makes a second call harmless, and also one for a child whose parent was destroyed
  // before it.
  if (object.destroyPending_) return;
  std::vector<Object*> stack{&object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->destroyPending_ = true;
    // Routines stop at once, not when the object is freed at the flush.
    for (auto& c : o->components_) routines_->StopAll(*c);
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  // Only the top object is queued, because DestroyNow takes its subtree along. If a child was
  // queued earlier and the parent goes first, the child's Ref yields null and is passed over.
  destroyQueue_.emplace_back(&object);
}

void World::Destroy(Object& object, float delaySeconds) {
  if (delaySeconds <= 0) {
    Destroy(object);
    return;
  }
  // The delay counts scaled game time and is checked once per frame. A delay of 0.5 given at time
  // 10 takes effect in the first frame that reaches 10.5; with timeScale 0 it waits.
  delayedDestroy_.emplace_back(time.time + delaySeconds, Ref<Object>(&object));
}

void World::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  routines_->StopAll(component);
  destroyComponents_.emplace_back(&component);
}

// Runs OnDisable on the whole tree, then OnDestroy, and frees nothing until both passes are over,
// so callbacks can still reach their siblings. OnDestroy goes only to components that were awoken.
void World::DestroyNow(Object& object) {
  std::vector<Component*> comps = object.GetAllInChildren<Component>(true);
  for (Component* c : comps)
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      Guard(c, [c] { c->OnDisable(); });
    }
  for (Component* c : comps)
    if (c->awoken_) Guard(c, [c] { c->OnDestroy(); });
  // Stopped once more, since the callbacks above may have started routines after Destroy stopped
  // the earlier ones.
  for (Component* c : comps) routines_->StopAll(*c);
  auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == &object; });
  // Erasing the owning pointer frees the object and its subtree; `object` must not be used after
  // this.
  if (it != list.end()) list.erase(it);
}

void World::FlushDestroyed() {
  // By index with the size read again each turn, because a callback may append to this list while
  // it is walked.
  for (size_t i = 0; i < destroyComponents_.size(); ++i) {
    Component* c = destroyComponents_[i].Get();
    if (!c) continue;
    if (c->enabledCalled_) Guard(c, [c] { c->OnDisable(); });
    if (c->awoken_) Guard(c, [c] { c->OnDestroy(); });
    auto& list = c->owner_->components_;
    std::erase_if(list, [c](const auto& p) { return p.get() == c; });
  }
  destroyComponents_.clear();
  // OnDestroy may destroy more; go on until nothing is left.
  while (!destroyQueue_.empty()) {
    // Takes the batch out first, so that objects destroyed by the callbacks go into a fresh queue
    // for the next turn.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : queue)
      if (Object* o = ref.Get()) DestroyNow(*o);
  }
}

// ---- scenes ----

void World::KeepAcrossLoads(Object& root) {
  if (root.parent_ != nullptr) {
    log::Warn("only root objects can be kept across loads: {}", root.DebugPath());
    return;
  }
  Scene* from = root.scene_;
  // Already kept, or part of a template, which has no scene to leave.
  if (from == persistent_.get() || from == nullptr) return;
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](const auto& o) { return o.get() == &root; });
  if (it == from->roots_.end()) return;
  auto owned = std::move(*it);
  from->roots_.erase(it);
  owned->SetSceneRecursive(persistent_.get());
  persistent_->roots_.push_back(std::move(owned));
}

int World::OnActiveSceneChanged(SceneChanged callback) {
  sceneChanged_.emplace_back(nextListenerId_, std::move(callback));
  return nextListenerId_++;
}

void World::RemoveSceneChanged(int id) {
  std::erase_if(sceneChanged_, [id](const auto& p) { return p.first == id; });
}

// During a frame this only records the request, and a later one replaces an earlier one. Outside a
// frame the switch happens before the call returns.
void World::LoadScene(int buildIndex) {
  if (!builders_.contains(buildIndex)) {
    log::Error("no scene with build index {}", buildIndex);
    return;
  }
  requestedScene_ = buildIndex;
  if (!inFrame_) SwitchPending();
}

void World::BuildInto(Scene& scene, int buildIndex, bool ahead) {
  Scene* outer = building_;
  building_ = &scene;
  const auto& [name, builder] = builders_.at(buildIndex);
  // The scene's sounds decode side by side once it is built, and while frames go on when it is
  // built ahead of its showing.
  Resources::BeginClipBatch();
  // A builder that throws leaves its scene partly filled, and that scene is still used. Catching
  // here also ensures that the clip batch is closed and building_ restored.
  try {
    builder(scene);
  } catch (const std::exception& e) {
    log::Error("scene {} ({}) failed to build: {}", buildIndex, name, e.what());
  }
  Resources::EndClipBatch(ahead);
  building_ = outer;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(int buildIndex, int priority) {
  auto load = std::make_shared<AsyncLoad>();
  load->buildIndex = buildIndex;
  load->priority = priority;
  if (!builders_.contains(buildIndex)) {
    log::Error("no scene with build index {}", buildIndex);
    load->dropped = true;
    return load;
  }
  // A held preload that another load overtakes is dropped.
  for (auto& p : preloads_) p.load->dropped = true;
  preloads_.clear();
  auto scene = std::make_unique<Scene>(*this, buildIndex, builders_.at(buildIndex).first);
  // The builder runs within this call; what is spread over later frames is the wait for the
  // scene's resources.
  BuildInto(*scene, buildIndex, true);
  preloads_.push_back({load, std::move(scene)});
  return load;
}

void World::StepAsyncLoads() {
  for (auto& p : preloads_) {
    const float loaded = loadTracker_ ? loadTracker_->Progress(*p.scene) : 1.0f;
    // Loading fills only the first 0.9: half loaded gives 0.45, fully loaded 0.9. SwitchPending
    // sets 1.0 when the scene activates.
    p.load->progress = std::min(0.9f, 0.9f * loaded);
  }
}

void World::ActivateScene(std::unique_ptr<Scene> scene) {
  Resources::FinishClips();  // its sounds have their samples before anything of it wakes
  Scene* previous = active_.get();
  // Old scene: its objects go, with their callbacks, before the new scene wakes.
  if (active_) {
    for (Object* root : active_->roots()) Destroy(*root);
    FlushDestroyed();
    // Its templates too: they hold pictures and sounds that the systems may let go of now,
    // before the new scene's arrive. The scene itself stays until its listeners have heard.
    active_->DropTemplates();
  }
  // Held in a local until the end, so the pointer passed to the listeners as the previous scene
  // stays valid.
  auto old = std::move(active_);
  active_ = std::move(scene);
  active_->loaded_ = true;
  ForEachSystem([&](WorldSystem& s) { s.SceneSwitched(*this); });
  // Services that the new scene made and kept across loads while it was built wake first, then
  // the scene; running persistent objects are left as they are (WakeTree skips what is awake).
  for (Object* root : persistent_->roots())
    if (root->activeInHierarchy()) WakeTree(*root);
  for (Object* root : active_->roots())
    if (root->activeInHierarchy()) WakeTree(*root);
  log::Debug("scene {} '{}' is up", active_->buildIndex(), active_->name());
  // A copy, so that listeners may add or remove listeners while they are being called.
  auto listeners = sceneChanged_;
  for (auto& [id, cb] : listeners) Guard(nullptr, [&] { cb(old ? previous : nullptr, *active_); });
  old.reset();
}

void World::SwitchPending() {
  // A synchronous load wins over preloads.
  if (requestedScene_ >= 0) {
    const int index = requestedScene_;
    // Cleared before activation, so a LoadScene made while the new scene wakes is kept as a new
    // request.
    requestedScene_ = -1;
    for (auto& p : preloads_) p.load->dropped = true;
    preloads_.clear();
    auto scene = std::make_unique<Scene>(*this, index, builders_.at(index).first);
    BuildInto(*scene, index);
    ActivateScene(std::move(scene));
    return;
  }
  for (size_t i = 0; i < preloads_.size(); ++i) {
    Preload& p = preloads_[i];
    const float loaded = loadTracker_ ? loadTracker_->Progress(*p.scene) : 1.0f;
    if (!p.load->allowSceneActivation || loaded < 1.0f) continue;
    // Taken out of preloads_ before activation, because waking code may call LoadSceneAsync, which
    // clears that list.
    Preload ready = std::move(p);
    preloads_.erase(preloads_.begin() + static_cast<long>(i));
    ready.load->progress = 1.0f;
    ready.load->isDone = true;
    ActivateScene(std::move(ready.scene));
    // The completion callbacks come last, when the scene is awake and its listeners have heard.
    // Returning then limits a call to one switch.
    for (auto& cb : ready.load->completed) Guard(nullptr, cb);
    return;
  }
}

// ---- frame ----

void World::ForEachSystem(const std::function<void(WorldSystem&)>& fn) {
  // By index: a system may be added while the others are stepped (the first tween or collider).
  for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
}

// Collects Refs first and tests each again just before its turn. Components added during the pass
// are not in the list and wait for a later pass.
void World::ForEachLiveComponent(const std::function<void(Component&)>& fn) {
  std::vector<Ref<Component>> list;
  for (Scene* s : LiveScenes())
    for (Object* root : s->roots())
      for (Component* c : root->GetAllInChildren<Component>(false))
        if (c->enabled_ && !c->destroyPending_) list.emplace_back(c);
  for (auto& ref : list) {
    Component* c = ref.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    Guard(c, [&] { fn(*c); });
  }
}

void World::RunPendingStarts() {
  ForEachLiveComponent([](Component& c) {
    if (c.started_ || !c.awoken_) return;
    // Set before Start runs, so that a Start that throws is not repeated every frame.
    c.started_ = true;
    c.Start();
  });
}

void World::Frame(double realSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  inFrame_ = true;
  const auto real = static_cast<float>(std::max(0.0, realSeconds));
  // With the default limit, a stall of 2 s advances game time by a third of a second at timeScale
  // 1, while unscaledTime still gains the full 2 s.
  const float clamped = std::min(real, time.maximumDeltaTime);
  ++time.frameCount;
  time.unscaledDeltaTime = clamped;
  time.unscaledTime += real;
  time.deltaTime = clamped * time.timeScale;
  time.time += time.deltaTime;

  input.BeginFrame();
  for (auto& s : systems_) Guard(nullptr, [&] { s->InputStep(*this); });
  RunPendingStarts();

  physicsAccumulator_ += time.deltaTime;
  time.inFixedStep = true;
  // The remainder carries over. Frames of 1/30 s with 0.02 s steps give one step and leave 0.0133,
  // then two and leave 0.0067, then two and leave about nothing. The small tolerance keeps
  // rounding from delaying a step that is due.
  while (physicsAccumulator_ >= time.fixedDeltaTime - 1e-6) {
    physicsAccumulator_ -= time.fixedDeltaTime;
    input.BeginPhysicsStep();
    ForEachLiveComponent([](Component& c) { c.FixedUpdate(); });
    ForEachSystem([&](WorldSystem& s) { Guard(nullptr, [&] { s.PhysicsStep(*this, time.fixedDeltaTime); }); });
  }
  input.EndPhysicsSteps();
  time.inFixedStep = false;

  ForEachLiveComponent([](Component& c) {
    // A component created after this frame's pending starts has not started, so its updates begin
    // next frame.
    if (c.started_) c.Update();
  });
  routines_->Step(false);
  ForEachSystem([&](WorldSystem& s) { Guard(nullptr, [&] { s.AnimationStep(*this); }); });
  ForEachLiveComponent([](Component& c) {
    if (c.started_) c.LateUpdate();
  });
  routines_->Step(true);
  const auto drawStarted = Clock::now();
  ForEachSystem([&](WorldSystem& s) { Guard(nullptr, [&] { s.Draw(*this); }); });
  ForEachLiveComponent([](Component& c) { c.OnOverlay(); });
  ForEachSystem([&](WorldSystem& s) { Guard(nullptr, [&] { s.Present(*this); }); });
  const auto drawEnded = Clock::now();

  // Runs before the flush, so that objects now due are freed in this same frame.
  for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
    if (time.time >= it->first) {
      if (Object* o = it->second.Get()) Destroy(*o);
      it = delayedDestroy_.erase(it);
    } else {
      ++it;
    }
  }
  FlushDestroyed();
  ForEachSystem([&](WorldSystem& s) { Guard(nullptr, [&] { s.AfterFrame(*this); }); });
  StepAsyncLoads();
  // inFrame_ is still true here, so a LoadScene made while the new scene wakes waits for the next
  // frame's end instead of nesting.
  SwitchPending();
  inFrame_ = false;
  // Joined only now, so systems_ does not grow while the input loop above iterates over it.
  for (auto& s : addedSystems_) systems_.push_back(std::move(s));
  addedSystems_.clear();
  const auto ended = Clock::now();
  lastFrame.drawing = std::chrono::duration<double>(drawEnded - drawStarted).count();
  lastFrame.scripts = std::chrono::duration<double>((drawStarted - started) + (ended - drawEnded)).count();
}

}  // namespace engine
