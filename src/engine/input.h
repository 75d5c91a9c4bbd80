// Pointer input: mouse and multi-touch, fed by the platform as raw events and read by scripts
// once a frame. Screen origin is bottom left, in pixels.
//
// The first touch also acts as mouse button 0, and a held mouse also shows as a touch, so the
// same game plays by either. A press and release inside one frame are seen in two frames, so no
// tap is lost. A press or a release ends its pointer's frame: in the frame of a press the pointer
// stands where it went down, and in the frame of a release where it came up; later events of
// that pointer wait for the next frame. Losing focus ends every touch.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Raw events from the platform (or a simulated player). Ids are any distinct ints.
  void MouseDown(Vec2 position);
  void MouseMove(Vec2 position);
  void MouseUp(Vec2 position);
  void TouchDown(int64_t device_finger, Vec2 position);
  void TouchMove(int64_t device_finger, Vec2 position);
  void TouchUp(int64_t device_finger, Vec2 position);
  void TouchCancel(int64_t device_finger);
  void FocusLost();

  /// Applies the queued events to this frame's state. Called by the world at frame start.
  void BeginFrame();

  // Polled by scripts.
  bool GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
  bool GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
  Vec3 mousePosition() const { return {mouse_, 0.0f}; }
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }

  /// During physics steps, a press counts for the first step after it only.
  void BeginPhysicsStep();
  void EndPhysicsSteps();
  bool physicsPress() const { return physicsPress_; }

  Vec2 screenSize{1280.0f, 720.0f};

 private:
  struct Event {
    enum class Kind : uint8_t { MouseDown, MouseMove, MouseUp, TouchDown, TouchMove, TouchUp, TouchCancel, Focus };
    Kind kind;
    int64_t finger = 0;
    Vec2 position{0.0f};
  };
  struct Pointer {
    int64_t device = 0;
    bool fromMouse = false;
    Touch touch;
    bool seenThisFrame = false;
  };
  Pointer* FindPointer(int64_t device, bool fromMouse);
  int FreeFingerId() const;
  bool Apply(const Event& e);  // false: defer to the next frame

  std::deque<Event> queue_;
  std::vector<Pointer> pointers_;
  std::vector<Touch> touches_;
  Vec2 mouse_{0.0f};
  bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
  bool mouseDrivenByTouch_ = false;
  int64_t mouseTouchDevice_ = 0;
  bool pressSincePhysics_ = false;
  bool physicsPress_ = false;
};

}  // namespace engine
