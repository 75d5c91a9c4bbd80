// A parallel job over transforms on the engine's worker threads. Each call writes only its own
// element; the frame waits for the job before drawing. Also work that blocks, such as a network
// call, on a thread of its own while the frames go on.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace engine::jobs {

/// Runs `work(i, transform)` for every transform, spread over the worker threads and the caller,
/// and waits. Null entries are skipped. The first exception thrown by `work` is rethrown here.
/// Main thread only, and not from inside `work`.
void ForEachTransform(const std::vector<Transform*>& transforms, const std::function<void(size_t, Transform&)>& work);
/// Worker threads in use (at least one).
int WorkerCount();

/// Runs `work` on a thread of its own. The end of the program waits for every such thread, so
/// `work` may use what lives until then (installed platform services), but nothing of a scene.
void RunAside(std::function<void()> work);

/// Work that blocks, run aside (see RunAside); the main thread asks whether it is done and then
/// takes its result. Dropping the handle does not wait: the work runs on and its result is lost.
template <class T>
class Background {
 public:
  Background() = default;
  static Background Run(std::function<T()> work) {
    Background b;
    b.state_ = std::make_shared<State>();
    RunAside([state = b.state_, work = std::move(work)] {
      T result = work();
      std::lock_guard lock(state->mutex);
      state->result = std::move(result);
    });
    return b;
  }
  /// Started and not yet taken.
  bool running() const { return state_ != nullptr; }
  bool done() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->result.has_value();
  }
  /// The result, once done(); the handle is empty afterwards.
  T Take() {
    const std::shared_ptr<State> state = std::exchange(state_, nullptr);
    std::lock_guard lock(state->mutex);
    std::optional<T>& result = state->result;
    if (!result.has_value()) throw std::logic_error("a background result was taken before it was done");
    return std::move(*result);
  }

 private:
  struct State {
    std::mutex mutex;
    std::optional<T> result;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine::jobs
