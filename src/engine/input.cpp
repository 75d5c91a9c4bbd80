/*
 * Turns raw platform events into the pointer and button state that scripts poll. The event methods
 * only queue; BeginFrame clears the previous frame's marks, then offers the queue in order to
 * Apply, which updates pointers and mouse button 0. Events that must wait go back into the queue
 * for the next frame. Mouse and fingers share one pointer list, from which the public touch list
 * is copied at the end. Physics has its own press flag, so a press outlives frames without a
 * physics step.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {

void Input::MouseDown(Vec2 p) { queue_.push_back({Event::Kind::MouseDown, 0, p}); }
void Input::MouseMove(Vec2 p) { queue_.push_back({Event::Kind::MouseMove, 0, p}); }
void Input::MouseUp(Vec2 p) { queue_.push_back({Event::Kind::MouseUp, 0, p}); }
void Input::TouchDown(int64_t f, Vec2 p) { queue_.push_back({Event::Kind::TouchDown, f, p}); }
void Input::TouchMove(int64_t f, Vec2 p) { queue_.push_back({Event::Kind::TouchMove, f, p}); }
void Input::TouchUp(int64_t f, Vec2 p) { queue_.push_back({Event::Kind::TouchUp, f, p}); }
void Input::TouchCancel(int64_t f) { queue_.push_back({Event::Kind::TouchCancel, f, {}}); }
void Input::FocusLost() { queue_.push_back({Event::Kind::Focus, 0, {}}); }

// Ended and cancelled pointers stay listed until the next BeginFrame but are skipped here, so a
// press after a focus loss in the same frame gets a fresh entry. The result is invalid once
// pointers_ grows.
Input::Pointer* Input::FindPointer(int64_t device, bool fromMouse) {
  for (auto& p : pointers_)
    if (p.fromMouse == fromMouse && (fromMouse || p.device == device) && p.touch.phase != TouchPhase::Ended &&
        p.touch.phase != TouchPhase::Canceled)
      return &p;
  return nullptr;
}

// Gives the lowest free id: with 0 and 2 taken it returns 1. Pointers that ended this frame still
// hold theirs.
int Input::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = false;
    for (const auto& p : pointers_) used = used || p.touch.fingerId == id;
    if (!used) return id;
  }
}

bool Input::Apply(const Event& e) {
  using K = Event::Kind;
  const bool mouse = e.kind == K::MouseDown || e.kind == K::MouseMove || e.kind == K::MouseUp;
  switch (e.kind) {
    case K::MouseDown:
    case K::TouchDown: {
      if (FindPointer(e.finger, mouse)) return true;  // already down
      Pointer p;
      p.device = e.finger;
      p.fromMouse = mouse;
      p.touch = {FreeFingerId(), e.position, {0, 0}, TouchPhase::Began};
      p.seenThisFrame = true;
      const bool firstPointer = pointers_.empty();
      pointers_.push_back(p);
      // A mouse press always takes button 0. A touch takes it only when no other pointer is
      // listed, and one that ended this frame still counts.
      if (mouse || (firstPointer && !mouseHeld_)) {
        // The first touch also acts as mouse button 0.
        mouse_ = e.position;
        mouseDown_ = true;
        mouseHeld_ = true;
        mouseDrivenByTouch_ = !mouse;
        mouseTouchDevice_ = e.finger;
      }
      pressSincePhysics_ = true;
      return true;
    }
    case K::MouseMove:
    case K::TouchMove: {
      if (mouse && !mouseDrivenByTouch_) mouse_ = e.position;
      Pointer* p = FindPointer(e.finger, mouse);
      if (!p) return true;  // hover
      // Added up before the position is overwritten, so several moves in a frame sum: x from 10 to
      // 14 to 20 gives 4 + 6 = 10.
      p->touch.deltaPosition += e.position - p->touch.position;
      p->touch.position = e.position;
      p->touch.phase = TouchPhase::Moved;
      p->seenThisFrame = true;
      if (!mouse && mouseDrivenByTouch_ && mouseTouchDevice_ == e.finger) mouse_ = e.position;
      return true;
    }
    case K::MouseUp:
    case K::TouchUp:
    case K::TouchCancel: {
      Pointer* p = FindPointer(e.finger, mouse);
      if (!p) {
        if (mouse && mouseHeld_ && !mouseDrivenByTouch_) {
          mouseHeld_ = false;
          mouseUp_ = true;
        }
        return true;
      }
      if (p->touch.phase == TouchPhase::Began && p->seenThisFrame) return false;  // let the press be seen first
      // A cancel carries no real position; using it would make the pointer jump.
      if (e.kind != K::TouchCancel) {
        p->touch.deltaPosition += e.position - p->touch.position;
        p->touch.position = e.position;
      }
      p->touch.phase = e.kind == K::TouchCancel ? TouchPhase::Canceled : TouchPhase::Ended;
      p->seenThisFrame = true;
      // Only the source that took button 0 may release it: lifting a second finger leaves the
      // button held.
      const bool drivesMouse = mouse ? !mouseDrivenByTouch_ : (mouseDrivenByTouch_ && mouseTouchDevice_ == e.finger);
      if (drivesMouse && mouseHeld_) {
        if (e.kind != K::TouchCancel) mouse_ = e.position;
        mouseHeld_ = false;
        mouseUp_ = true;
        mouseDrivenByTouch_ = false;
      }
      return true;
    }
    case K::Focus: {
      for (auto& p : pointers_)
        if (p.touch.phase != TouchPhase::Ended && p.touch.phase != TouchPhase::Canceled) {
          p.touch.phase = TouchPhase::Canceled;
          p.seenThisFrame = true;
        }
      if (mouseHeld_) {
        mouseHeld_ = false;
        mouseUp_ = true;
      }
      mouseDrivenByTouch_ = false;
      return true;
    }
  }
  return true;
}

void Input::BeginFrame() {
  // Drop pointers that ended last frame; the rest are stationary until an event says otherwise.
  std::erase_if(pointers_, [](const Pointer& p) {
    return p.touch.phase == TouchPhase::Ended || p.touch.phase == TouchPhase::Canceled;
  });
  // Must follow the removal above, or ended pointers would turn stationary and live on.
  for (auto& p : pointers_) {
    p.touch.phase = TouchPhase::Stationary;
    p.touch.deltaPosition = {0, 0};
    p.seenThisFrame = false;
  }
  mouseDown_ = false;
  mouseUp_ = false;

  // A pointer's press and its release each close that pointer's frame: what follows waits for
  // the next one. So in the frame of a press the pointer stands where it went down, however far
  // it moved before the frame began, and a release is seen at its own place, never mixed with the
  // next gesture's press.
  const auto samePointer = [](const Event& a, const Event& b) {
    // Relies on the three mouse kinds standing first in Event::Kind.
    const bool am = a.kind <= Event::Kind::MouseUp, bm = b.kind <= Event::Kind::MouseUp;
    return am == bm && (am || a.finger == b.finger);
  };
  const auto closes = [](const Event& e) {
    return e.kind != Event::Kind::MouseMove && e.kind != Event::Kind::TouchMove && e.kind != Event::Kind::Focus;
  };
  // For a queued down, move, up, this frame applies the down and defers the rest; the next applies
  // the move and the up.
  std::vector<Event> closed;
  std::deque<Event> deferred;
  while (!queue_.empty()) {
    Event e = queue_.front();
    queue_.pop_front();
    // Once something waits for the next frame, everything after it for the same pointer waits too.
    const bool blocked =
        std::any_of(deferred.begin(), deferred.end(),
                    [&](const Event& d) { return e.kind == Event::Kind::Focus || samePointer(d, e); }) ||
        std::any_of(closed.begin(), closed.end(), [&](const Event& c) { return samePointer(c, e); });
    // A focus loss waits behind any deferred event. Applied early, it would miss a waiting press,
    // which would then begin after the focus was gone.
    if (blocked || !Apply(e))
      deferred.push_back(e);
    else if (closes(e))
      closed.push_back(e);
  }
  queue_ = std::move(deferred);

  touches_.clear();
  for (const auto& p : pointers_) touches_.push_back(p.touch);
}

// Hands the press to one step: the first step after it sees true, the second false.
void Input::BeginPhysicsStep() {
  physicsPress_ = pressSincePhysics_;
  pressSincePhysics_ = false;
}

void Input::EndPhysicsSteps() { physicsPress_ = false; }

}  // namespace engine
