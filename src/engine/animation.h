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
  float time;
  float value;  // for Sprite: index into the curve's sprites
};

struct Curve {
  std::string path;
  Channel channel;
  std::vector<Keyframe> keys;  // sorted by time; linear between keys, Active and Sprite step
  std::vector<SpritePtr> sprites;
};

/// A named event inside a clip; the player calls the matching handler on its object.
struct ClipEvent {
  float time;
  std::string name;
};

struct Clip {
  std::string name;
  float length = 1;
  bool loop = true;
  std::vector<Curve> curves;
  std::vector<ClipEvent> events;
};
using ClipPtr = std::shared_ptr<const Clip>;

class Animator;

/// Called when a state is entered, each frame in it, and when it is left.
class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual std::unique_ptr<StateBehaviour> Clone() const = 0;
  virtual void OnStateEnter(Animator&) {}
  virtual void OnStateUpdate(Animator&) {}
  virtual void OnStateExit(Animator&) {}
};

struct Transition {
  std::string to;
  std::string trigger;   // taken when this trigger is set (empty: none)
  std::string boolName;  // or when this bool equals boolValue
  bool boolValue = true;
  bool atEnd = false;  // or when the clip has played once
};

struct State {
  std::string name;
  ClipPtr clip;
  float speed = 1;
  std::vector<Transition> transitions;
  std::vector<std::shared_ptr<StateBehaviour>> behaviours;
};

/// A state machine of clips. Transitions are immediate.
class Animator : public Behaviour<Animator> {
 public:
  Animator() = default;
  Animator(const Animator& other);

  std::vector<State> states;  // the first is the entry state
  float speed = 1;
  /// Named event handlers for clip events.
  std::map<std::string, std::function<void()>> events;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void Play(const std::string& state, float normalizedTime = 0);
  const std::string& currentState() const;
  float normalizedTime() const;

  void Start() override;
  void Update() override;

 private:
  void Enter(size_t index);
  void Sample(float time);
  size_t current_ = 0;
  float time_ = 0;
  bool entered_ = false;
  std::map<std::string, bool> triggers_;
  std::map<std::string, bool> bools_;
};

/// One clip on one object, for skeletons and simple loops.
class ClipPlayer : public Behaviour<ClipPlayer> {
 public:
  ClipPtr clip;
  float speed = 1;
  bool playing = true;
  float time = 0;
  void Update() override;
};

/// Samples a clip onto the tree under `root` at time `t`.
void SampleClip(const Clip& clip, Object& root, float t);

}  // namespace engine
