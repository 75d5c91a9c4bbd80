// Keyframe clips and the one player that serves frame animation (states, triggers, state
// behaviours) and cut-out skeletons (a bone is a child object; a clip curve drives its transform).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render.h"

namespace engine {

/// What one curve of a clip drives, on the object at `path` below the player (empty: itself).
enum class Channel : uint8_t {
  PositionX,
  PositionY,
  PositionZ,
  RotationZ,
  RotationY,
  ScaleX,
  ScaleY,
  ColorA,
  ColorR,
  ColorG,
  ColorB,
  Active,
  Sprite
};

struct Keyframe {
  float time = 0;
  float value = 0;  // for Sprite: index into the curve's sprites
};

struct Curve {
  std::string path{};
  Channel channel = Channel::PositionX;
  std::vector<Keyframe> keys{};  // sorted by time; linear between keys, Active and Sprite step
  std::vector<SpritePtr> sprites{};
};

/// A named event inside a clip; the player calls the matching handler on its object.
struct ClipEvent {
  float time = 0;
  std::string name{};
};

struct Clip {
  std::string name{};
  float length = 1;
  bool loop = true;
  std::vector<Curve> curves{};
  std::vector<ClipEvent> events{};
};
using ClipPtr = std::shared_ptr<const Clip>;

class Animator;

/// Called when a state is entered, each frame in it, and when it is left. On a transition the old
/// state's exit comes before the new state's enter. Each animator has its own copies.
class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual std::unique_ptr<StateBehaviour> Clone() const = 0;
  virtual void OnStateEnter(Animator&) {}
  virtual void OnStateUpdate(Animator&) {}
  virtual void OnStateExit(Animator&) {}
};

/// A way out of a state. A set trigger stays set until a transition takes it or it is reset.
struct Transition {
  std::string to{};
  std::string trigger{};   // taken when this trigger is set (empty: none)
  std::string boolName{};  // or when this bool equals boolValue
  bool boolValue = true;
  bool atEnd = false;  // or when the clip has played once
};

struct State {
  std::string name{};
  ClipPtr clip{};
  float speed = 1;
  std::vector<Transition> transitions{};
  std::vector<std::shared_ptr<StateBehaviour>> behaviours{};
};

/// A state machine of clips. Transitions are immediate and checked once a frame, before the clip
/// advances; at most one is taken a frame, and one more when the clip reaches its end.
class Animator : public Behaviour<Animator> {
 public:
  Animator() = default;
  Animator(const Animator& other);

  std::vector<State> states;  // the first is the entry state
  /// Transitions that may leave whichever state is current (not into itself).
  std::vector<Transition> anyState;
  float speed = 1;
  /// Named event handlers for clip events.
  std::map<std::string, std::function<void()>> events;

  void SetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  /// Enters the state at once (also when it is current); an unknown name is ignored.
  void Play(const std::string& state, float normalizedTime = 0);
  const std::string& currentState() const;
  /// Clip time over clip length; it goes past 1 as a looping clip repeats.
  float normalizedTime() const;

  void Start() override;
  void Update() override;
  /// Switched on again, it starts over at the entry state.
  void OnDisable() override { entered_ = false; }

 private:
  void Enter(size_t index, float normalizedTime);
  bool TakeTransitions(bool atEnd);
  bool Passes(const Transition& t, bool atEnd);
  size_t current_ = 0;
  float time_ = 0;
  bool entered_ = false;
  uint64_t entries_ = 0;  // counts state entries, so that a step notices a handler's Play
  std::map<std::string, bool> triggers_;
  std::map<std::string, bool> bools_;
};

/// One clip at a time on one object, for skeletons and simple loops. A skeleton is a tree of bone
/// objects under the player; its clips are the skeleton's animations.
class ClipPlayer : public Behaviour<ClipPlayer> {
 public:
  ClipPtr clip;
  std::vector<ClipPtr> clips;  // what Play may choose from
  float speed = 1;
  bool playing = true;
  float time = 0;
  /// Named event handlers for clip events.
  std::map<std::string, std::function<void()>> events;
  /// Plays the clip of that name from `clips` from its start; false when there is none.
  bool Play(const std::string& name);
  void Start() override;
  void Update() override;
};

/// Samples a clip onto the tree under `root` at time `t` (seconds, clamped to the clip).
void SampleClip(const Clip& clip, Object& root, float t);
/// Advances `time` by `delta` through the clip, calling the handlers of the events passed
/// (a looping clip wraps), and samples the clip there. Returns true when the clip end was reached
/// or passed in this step.
bool AdvanceClip(const Clip& clip, Object& root, float& time, float delta,
                 const std::map<std::string, std::function<void()>>& handlers, const Tracked* where);

}  // namespace engine
