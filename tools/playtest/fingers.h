// Simulated pointers: a mouse or up to three fingers that press, glide and lift over frames.
#pragma once

#include <array>
#include <optional>

#include "engine/input.h"

namespace playtest {

/// One pointer, as the platform would report it.
class Finger {
 public:
  Finger(engine::Input& input, bool touch, int64_t id) : input_(input), touch_(touch), id_(id) {}
  void Press(engine::Vec2 screen);
  void Move(engine::Vec2 screen);
  void Release();
  bool down() const { return down_; }
  engine::Vec2 position() const { return at_; }

 private:
  engine::Input& input_;
  bool touch_;
  int64_t id_;
  bool down_ = false;
  engine::Vec2 at_{0, 0};
};

/// A gesture played out over frames: press at `from`, glide to `to`, hold, lift. Like hardware,
/// a fast gesture puts several events between two frames: `steps` moves a frame, and with `dash`
/// the glide's first frame already comes with the press.
struct Gesture {
  engine::Vec2 from{0, 0}, to{0, 0};
  int glideFrames = 12;
  int holdFrames = 2;
  int pressFrames = 2;     // still frames after the press before gliding
  bool liftEarly = false;  // lift halfway (a toddler letting go)
  int steps = 1;           // pointer events a frame while gliding
  bool dash = false;       // the press and a first long move before the same frame
};

class GesturePlayer {
 public:
  explicit GesturePlayer(Finger& finger) : finger_(finger) {}
  void Begin(const Gesture& g);
  /// Advances one frame; false once the gesture is over.
  bool Step();
  bool busy() const { return active_; }
  /// Ends at once (lifting the finger).
  void Cancel();

 private:
  void Glide(int frame);
  Finger& finger_;
  Gesture g_;
  int frame_ = 0;
  bool active_ = false;
};

}  // namespace playtest
