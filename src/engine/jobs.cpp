#include "engine/jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace engine::jobs {
namespace {

constexpr int kMostWorkers = 4;  // the machine is shared with drawing and sound

/// Threads that wait for a batch, share its elements by an atomic counter and report back.
/// The calling thread takes part, so a batch also finishes with no worker at all.
class Pool {
 public:
  Pool() {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    const int extra = std::clamp(hardware - 1, 0, kMostWorkers - 1);
    for (int i = 0; i < extra; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  int workers() const { return static_cast<int>(threads_.size()) + 1; }

  void Run(const std::vector<Transform*>& items, const std::function<void(size_t, Transform&)>& work) {
    std::lock_guard batchLock(batchMutex_);  // one batch at a time
    {
      std::lock_guard lock(mutex_);
      items_ = &items;
      work_ = &work;
      next_.store(0);
      error_ = nullptr;
      busy_ = static_cast<int>(threads_.size());
      ++batch_;
    }
    wake_.notify_all();
    Share();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    items_ = nullptr;
    work_ = nullptr;
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  }

 private:
  void Work() {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || batch_ != seen; });
        if (quit_) return;
        seen = batch_;
      }
      Share();
      std::lock_guard lock(mutex_);
      if (--busy_ == 0) done_.notify_one();
    }
  }

  /// Takes elements until none is left; the first exception is kept for the caller.
  void Share() {
    const auto& items = *items_;
    for (size_t i = next_.fetch_add(1); i < items.size(); i = next_.fetch_add(1)) {
      try {
        if (items[i] != nullptr) (*work_)(i, *items[i]);
      } catch (...) {
        std::lock_guard lock(mutex_);
        if (!error_) error_ = std::current_exception();
      }
    }
  }

  std::vector<std::thread> threads_;
  std::mutex batchMutex_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::vector<Transform*>* items_ = nullptr;
  const std::function<void(size_t, Transform&)>* work_ = nullptr;
  std::atomic<size_t> next_{0};
  std::exception_ptr error_;
  int busy_ = 0;
  uint64_t batch_ = 0;
  bool quit_ = false;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

/// The threads started by RunAside; finished ones are joined at the next start, the rest when the
/// program ends.
class Aside {
 public:
  ~Aside() {
    std::lock_guard lock(mutex_);
    for (auto& entry : threads_) entry.thread.join();
  }
  void Start(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    for (auto it = threads_.begin(); it != threads_.end();) {
      if (it->finished->load()) {
        it->thread.join();
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
    auto finished = std::make_shared<std::atomic<bool>>(false);
    threads_.push_back({std::thread([work = std::move(work), finished] {
                          work();
                          finished->store(true);
                        }),
                        finished});
  }

 private:
  struct Entry {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  std::mutex mutex_;
  std::vector<Entry> threads_;
};

Aside& TheAside() {
  static Aside aside;
  return aside;
}

}  // namespace

void ForEachTransform(const std::vector<Transform*>& transforms, const std::function<void(size_t, Transform&)>& work) {
  if (transforms.empty()) return;
  if (transforms.size() == 1) {
    if (transforms[0] != nullptr) work(0, *transforms[0]);
    return;
  }
  ThePool().Run(transforms, work);
}

int WorkerCount() { return ThePool().workers(); }

void RunAside(std::function<void()> work) { TheAside().Start(std::move(work)); }

}  // namespace engine::jobs
