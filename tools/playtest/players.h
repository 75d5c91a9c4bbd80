// The two simulated players. Both act by pointer events only; they read the scene to choose a move
// (the hint hand's steps, what can be grabbed) but never call into a game.
#pragma once

#include <memory>
#include <vector>

#include "engine/world.h"
#include "fingers.h"

namespace playtest {

/// Below this distance a hint step's item sits on its place: the step is done.
inline constexpr float kDoneDistance = 0.2f;

/// A move the hint hand would show: drag from one world point to another, or tap one.
struct Move {
  engine::Vec3 from{0.0f}, to{0.0f};
  bool tap = false;
};

/// What the player reads off the scene.
class SceneReader {
 public:
  /// The first open step that a hint hand would demonstrate now, if any.
  static bool HintMove(engine::World& world, Move& move);
  /// Celebration bubbles (or other tappables) on screen, as world points.
  static std::vector<engine::Vec3> Tappables(engine::World& world);
  /// Every pickable collider's centre, for a toddler to grab.
  static std::vector<engine::Vec3> Grabbables(engine::World& world);
  /// Where to press to pick up the item at `t`: its position when that lies on its own collider,
  /// else the middle of its collider (an item whose pivot is at its feet, on the collider's edge).
  static engine::Vec3 GrabPoint(const engine::Transform& t);
  static engine::Vec2 ToScreen(const engine::World& world, engine::Vec3 p);
  /// Whether the hint hand is on screen now.
  static bool HintShowing(engine::World& world);
  /// In a menu, the car or icon nearest the top middle, ready for a tap.
  static bool MenuPick(engine::World& world, engine::Vec3& at);
  /// Whether a celebration runs.
  static bool Celebrating(engine::World& world);
  /// Identifies the current round by the items of the hint steps.
  static std::vector<uint32_t> RoundKey(engine::World& world);
};

class Player {
 public:
  Player(engine::World& world, bool touch, uint64_t seed, bool wild);
  /// Called once a frame before the world steps.
  void Step();
  bool dragging() const { return gestures_[0].busy(); }
  /// Frames of the current drag, for the contact sheet's "drag" picture.
  int dragFrame() const { return dragFrame_; }
  /// Called once a frame after the world steps: notes each press and release as the engine saw
  /// it in that frame, which may be some frames after the player made it.
  void Watch();
  /// Whether a finger holds `t` now or let it go within the last frames, as the engine saw the
  /// press: it landed on `t` (or on an item that carries it or that it carries), or, for games
  /// that pick up by distance, near it.
  bool Holds(const engine::Transform& t) const;

 private:
  void Careful();
  void Wild();
  /// A toddler's quick next gesture, a frame or two after the last release: on the item that was
  /// let go (often still in flight), on another item, or on empty ground.
  bool QuickFollowUp(size_t finger);
  void Begin(size_t finger, const Gesture& g);
  engine::Vec2 RandomScreenPoint();

  /// What a press landed on. The engine may see a press or a release a frame or two after the
  /// player made it, so the last few presses of every finger are kept.
  struct Pressed {
    size_t finger = 0;
    std::vector<engine::Ref<engine::Transform>> items;
    uint64_t releasedAt = 0;  // world frame; 0 while down
  };
  std::vector<Pressed> pressed_;
  /// The presses as the engine saw them, with what lay under each then: `finger` is the
  /// engine's finger id, `releasedAt` the frame in which the engine saw the release.
  std::vector<Pressed> seen_;
  /// The items under a press at `screen` pixels, as they lie now.
  std::vector<engine::Ref<engine::Transform>> ItemsAt(engine::Vec2 screen) const;
  std::vector<int> sinceRelease_;  // frames since each finger lifted
  engine::World& world_;
  bool touch_;
  engine::Random random_;
  bool wild_;
  double wildUntil_;  // game seconds of toddler play before turning careful
  std::vector<Finger> fingers_;
  std::vector<GesturePlayer> gestures_;
  int cooldown_ = 0;  // frames to wait before the next move
  int dragFrame_ = -1;
  Move last_{};
  int sameMoveCount_ = 0;
  std::vector<uint32_t> round_;  // the hint steps' items: a new list is a new round
  int hintWait_ = 0;             // frames waited for the hand at a round's first move
  int handFrames_ = 0;           // frames the hand has shown meanwhile
  int idleFrames_ = 0;           // frames of careful play without a move
};

}  // namespace playtest
