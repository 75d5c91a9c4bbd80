// The world: scenes, the frame loop, time, input and the systems that draw, simulate and play.
//
// One frame, in order: input and widget events, pending starts, physics steps (0.02 s each),
// frame steps, routines and animations, late steps, end-of-frame routines, drawing, the overlay
// pass, destruction, scene switch. Every callback and routine step is guarded: a DeadReference or
// other exception logs one error with the object's path, and the frame goes on.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/routine.h"

namespace engine {

class World;

/// Game and real time of the current frame.
struct Time {
  double time = 0;              // game seconds, scaled
  double unscaledTime = 0;      // real seconds since start
  float deltaTime = 0;          // game seconds this frame
  float unscaledDeltaTime = 0;  // real seconds this frame
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long stall is clamped to this
  int targetFrameRate = 30;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

/// Where the last frame's real time went, in seconds of the steady clock.
struct FrameProfile {
  double scripts = 0;  // input, starts, physics, updates, routines, animation, destruction, loading
  double drawing = 0;  // the draw and present steps and the overlay callbacks
};

/// A loaded scene: its root objects and templates (object trees outside the scene).
class Scene {
 public:
  Scene(World& world, int buildIndex, std::string name);
  ~Scene();
  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  World& world() const { return *world_; }
  bool persistent() const { return persistent_; }

  /// A new root object (or child of `parent`) in this scene.
  Object& Create(std::string name, Transform* parent = nullptr);
  /// A template: never updated or drawn; copied with World::Instantiate.
  Object& CreateTemplate(std::string name);
  std::vector<Object*> roots() const;

 private:
  friend class World;
  friend class Transform;
  friend class Object;
  /// Destroys the templates, the last made first.
  void DropTemplates();
  World* world_;
  int buildIndex_;
  std::string name_;
  bool loaded_ = false;
  bool persistent_ = false;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<std::unique_ptr<Object>> templates_;
};

using SceneBuilder = std::function<void(Scene&)>;

/// An asynchronous scene load. It builds and decodes ahead; with activation held it waits at
/// progress 0.9 until `allowSceneActivation` is set.
struct AsyncLoad {
  int buildIndex = -1;
  int priority = 0;
  bool allowSceneActivation = true;
  float progress = 0;
  bool isDone = false;
  bool dropped = false;  // overtaken by another load
  std::vector<std::function<void()>> completed;
};

/// A subsystem stepped by the world: physics, animations, drawing, sound.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void InputStep(World&) {}  // after the input is read, before pending starts (widget events)
  virtual void PhysicsStep(World&, float dt) {}
  virtual void AnimationStep(World&) {}  // with routines, after the frame steps
  virtual void Draw(World&) {}
  virtual void Present(World&) {}     // after the overlay pass
  virtual void AfterFrame(World&) {}  // after destruction, before a scene switch
  virtual void SceneSwitched(World&) {}
};

/// Resource loads that a preloaded scene waits for before it may activate.
class LoadTracker {
 public:
  virtual ~LoadTracker() = default;
  /// 0 to 1: how much of what the scene asked for is decoded and uploaded.
  virtual float Progress(const Scene& scene) = 0;
  /// The scene is gone: what it asked for is no longer followed (a new scene may take its address).
  virtual void Forget(const Scene& scene) { (void)scene; }
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world of this process; there is one at a time.
  static World& Current();
  static bool Exists();

  Time time;
  FrameProfile lastFrame;
  Input input;
  Random random;

  // Scenes.
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  bool HasScene(int buildIndex) const { return builders_.contains(buildIndex); }
  Scene& activeScene() const;
  /// Switches at the end of this frame.
  void LoadScene(int buildIndex);
  /// Builds ahead; activates when allowed and loaded. An older held load is dropped.
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex, int priority = 0);
  /// The scene object survives scene switches; it must be a root.
  void KeepAcrossLoads(Object& root);
  using SceneChanged = std::function<void(Scene* previous, Scene& current)>;
  int OnActiveSceneChanged(SceneChanged callback);
  void RemoveSceneChanged(int id);

  // Objects.
  /// In the active scene (or the scene being built).
  Object& CreateObject(std::string name, Transform* parent = nullptr);
  /// A deep copy; references that pointed inside the original point inside the copy.
  Object& Instantiate(const Object& original, Transform* parent = nullptr);
  Object& Instantiate(const Object& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
  void Destroy(Object& object);
  void Destroy(Object& object, float delaySeconds);
  void Destroy(Component& component);
  Object* Find(std::string_view name) const;
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (Scene* s : LiveScenes())
      for (Object* root : s->roots())
        if (auto* t = root->GetInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Scene* s : LiveScenes())
      for (Object* root : s->roots())
        for (T* t : root->GetAllInChildren<T>()) out.push_back(t);
    return out;
  }
  std::vector<Scene*> LiveScenes() const;  // persistent first, then the active scene

  // Systems.
  /// One added during a frame (by a callback) takes part from the next frame on.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    (inFrame_ ? addedSystems_ : systems_).push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto* list : {&systems_, &addedSystems_})
      for (const auto& s : *list)
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  /// What preloads wait for; the pictures that resources load, unless replaced. It must outlive
  /// the world's scenes, which it is told about as they go.
  void SetLoadTracker(LoadTracker* tracker) { loadTracker_ = tracker; }

  RoutineScheduler& routines() { return *routines_; }

  /// Runs one frame that took `realSeconds` of real time.
  void Frame(double realSeconds);
  /// Runs `callback` guarded: an exception becomes one logged error naming `where`.
  static bool Guard(const Tracked* where, const std::function<void()>& callback);

  bool building() const { return building_ != nullptr; }
  bool IsLive(const Scene* scene) const;

 private:
  friend class Scene;
  friend class Object;
  friend class Component;
  friend class Transform;

  /// `ahead`: built before it is shown, so its sounds decode while frames go on.
  void BuildInto(Scene& scene, int buildIndex, bool ahead = false);
  void WakeTree(Object& object);
  void ActivateScene(std::unique_ptr<Scene> scene);
  void SwitchPending();
  void FlushDestroyed();
  void DestroyNow(Object& object);
  void RunPendingStarts();
  void ForEachLiveComponent(const std::function<void(Component&)>& fn);
  void StepAsyncLoads();
  void ForEachSystem(const std::function<void(WorldSystem&)>& fn);

  std::map<int, std::pair<std::string, SceneBuilder>> builders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  Scene* building_ = nullptr;
  int requestedScene_ = -1;
  struct Preload {
    std::shared_ptr<AsyncLoad> load;
    std::unique_ptr<Scene> scene;
  };
  std::vector<Preload> preloads_;
  std::vector<std::pair<int, SceneChanged>> sceneChanged_;
  int nextListenerId_ = 1;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<std::pair<double, Ref<Object>>> delayedDestroy_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::vector<std::unique_ptr<WorldSystem>> addedSystems_;  // during the frame, joining after it
  std::unique_ptr<RoutineScheduler> routines_;
  LoadTracker* loadTracker_ = nullptr;
  double physicsAccumulator_ = 0;
  bool inFrame_ = false;
};

/// Steps routines; owned by the world.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  ~RoutineScheduler();
  RoutineHandle Start(Component& host, Routine routine);
  void Stop(uint64_t id);
  void StopAll(const Component& host);
  bool Running(uint64_t id) const { return routines_.contains(id); }
  /// Resumes routines whose waits are over; end-of-frame waits only when `endOfFrame`.
  void Step(bool endOfFrame);
  size_t count() const { return routines_.size(); }
  /// The routine being resumed (0 outside routine steps).
  uint64_t current() const { return current_; }
  /// Starts a routine awaited by `parent` on the parent's host.
  uint64_t StartChild(uint64_t parent, Routine routine);
  /// A running routine's host, or nullptr.
  Component* Host(uint64_t id) const;

 private:
  struct Entry {
    Routine::Handle handle;
    Ref<Component> host;
    bool stopped = false;
  };
  void Resume(uint64_t id);
  bool Ready(const Routine::promise_type& p, bool endOfFrame) const;
  void Finish(uint64_t id);

  World& world_;
  std::map<uint64_t, Entry> routines_;
  uint64_t nextId_ = 1;
  uint64_t current_ = 0;
};

}  // namespace engine
