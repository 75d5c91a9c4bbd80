// Routines: C++20 coroutines that run on a host component, one step per wake-up.
//
// A routine's first step runs at once. It then waits with `co_await` for the next frame, the end
// of the frame, game time, real time, a condition or another routine. It ends when its body
// returns, when it is stopped by handle, or when its host is switched off or destroyed; stopping
// from inside the routine itself is allowed. Routines take their arguments by value and are never
// capturing lambdas: their frames outlive the caller's stack.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind : uint8_t { None, NextFrame, EndOfFrame, GameTime, RealTime, Condition, Routine };
  Kind kind = Kind::None;
  double until = 0;      // game or real seconds
  uint64_t frame = 0;    // frame in which the wait began
  uint64_t routine = 0;  // id of the awaited routine
  std::function<bool()> condition;
};

/// The coroutine type. Owns its frame until it is handed to a scheduler.
class Routine {
 public:
  struct promise_type {
    uint64_t id = 0;
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Gives up ownership of the frame.
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  /// Awaiting a routine starts it on the awaiting routine's host and waits for its end.
  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  Handle handle_{};
};

/// Identifies a started routine. Tests false once it has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  bool Running() const;
  explicit operator bool() const { return Running(); }
  bool operator==(const RoutineHandle&) const = default;

  struct Awaiter {
    uint64_t id;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
  };
  /// Waits for this routine to end.
  Awaiter operator co_await() const { return {id_}; }

 private:
  uint64_t id_ = 0;
};

struct Routine::Awaiter {
  Routine routine;
  uint64_t child = 0;
  bool await_ready() const noexcept { return !routine.valid(); }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

namespace wait {

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
/// Game time, which follows the time scale.
struct Seconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
/// Real time, unaffected by the time scale.
struct RealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
/// Checked once a frame, from the next frame on.
struct Until {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace wait
}  // namespace engine
