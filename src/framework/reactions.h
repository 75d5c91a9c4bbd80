// Small things that make a scene feel alive: decorations that bounce when tapped, a character
// holder told about good answers, a frame-animation hook that fires "start" after a random
// pause, and a slow endless turn.
#pragma once

#include <memory>

#include "engine/animation.h"
#include "engine/render.h"
#include "framework/draggable.h"

namespace kivro {

/// The scene layer of decorations that answer a tap.
inline constexpr int ReactionLayer = 8;

/// Decorations on the layer "Reaction" answer a tap with a bounce and, optionally, a burst.
/// Not while something is dragged; a reaction is followed by half a second of cool-down.
class ClickReaction : public engine::Behaviour<ClickReaction> {
 public:
  std::shared_ptr<CameraPointer> cameraPointer;
  bool particle = false;
  engine::Ref<engine::Transform> particleTransform;
  bool scaling = false;
  /// Remaining cool-down in seconds.
  float lastclickTime = 0;
  bool shaking = false;
  bool updated = false;

  /// A burst at a world point, gone 3 seconds later.
  void animWater(engine::Vec3 vector3);

  void Start() override;
  void FixedUpdate() override;

 private:
  void React(engine::Transform& decoration, engine::Vec3 at);
};

/// The character holder that a game finds by the tag "CharecterReactionBad"; its reactions are empty.
class CharecterReactionBad : public engine::Behaviour<CharecterReactionBad> {
 public:
  engine::Ref<engine::SpriteRenderer> goodSR;
  engine::Ref<engine::SpriteRenderer> badSR;
  void Good() {}
  void Bad() {}
  void Start() override;

 private:
  engine::Routine openWait(engine::Ref<engine::SpriteRenderer> renderer, float seconds);
};

/// On an animation state: sets the trigger "start" after a random pause of 0.1 to 3 seconds in it.
class WaitWhile : public engine::StateBehaviour {
 public:
  float time = 0;
  float randTime = 2;
  std::unique_ptr<engine::StateBehaviour> Clone() const override { return std::make_unique<WaitWhile>(*this); }
  void OnStateEnter(engine::Animator& animator) override;
  void OnStateUpdate(engine::Animator& animator) override;
};

/// Turns its object clockwise about z at one degree a second, for ever.
class MoveAtoB : public engine::Behaviour<MoveAtoB> {
 public:
  void Update() override;
};

}  // namespace kivro
