// The worker pool: every element written exactly once, errors reach the caller; blocking work
// runs aside.
#include "engine/jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/world.h"

using namespace engine;

TEST(JobsTest, EveryTransformIsWrittenOnceAndErrorsReachTheCaller) {
  World world;
  // The pool gets raw pointers into the world's objects, which stay valid because nothing is
  // destroyed before the test ends.
  std::vector<Transform*> list;
  list.reserve(2001);
  for (int i = 0; i < 2000; ++i) list.push_back(&world.CreateObject("icon").transform());
  // The null sits at index 2000. The pool has to pass over it, since the callback takes a
  // reference, so its counter must still be 0 at the end.
  list.push_back(nullptr);
  // Atomic, because the callback may run on several threads at once.
  std::vector<std::atomic<int>> calls(list.size());
  // Three rounds over one list mean that each counter must end at exactly 3: a lost element leaves
  // less, a repeated one more.
  for (int round = 0; round < 3; ++round)
    jobs::ForEachTransform(list, [&](size_t i, Transform& t) {
      calls[i].fetch_add(1);
      t.localScale = Vec3(static_cast<float>(i));
    });
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    ASSERT_EQ(calls[i].load(), 3) << i;
    ASSERT_EQ(list[i]->localScale.x, static_cast<float>(i));
  }
  EXPECT_EQ(calls.back().load(), 0);
  EXPECT_GE(jobs::WorkerCount(), 1);
  // A single element out of 2001 throws, and the exception has to surface from the call itself, on
  // the test's own thread.
  EXPECT_THROW(jobs::ForEachTransform(list,
                                      [](size_t i, Transform&) {
                                        if (i == 700) throw std::runtime_error("bad icon");
                                      }),
               std::runtime_error);
}

TEST(JobsTest, BlockingWorkRunsAsideWhileTheCallerGoesOnAndItsResultIsTakenOnce) {
  std::mutex gate;
  std::unique_lock hold(gate);  // the work waits until the caller lets it go
  std::atomic<bool> started{false};
  auto work = jobs::Background<std::string>::Run([&] {
    // Set before the lock is asked for, so once the caller sees it, the work cannot finish until
    // `hold` is released.
    started = true;
    std::lock_guard wait(gate);
    return std::string("answer");
  });
  EXPECT_TRUE(work.running());
  while (!started) std::this_thread::yield();
  EXPECT_FALSE(work.done()) << "the caller goes on while the work blocks";
  hold.unlock();
  while (!work.done()) std::this_thread::yield();
  // Taking the result empties the handle, which then reports neither running nor done.
  EXPECT_EQ(work.Take(), "answer");
  EXPECT_FALSE(work.running());
  EXPECT_FALSE(work.done());
  // A handle dropped before the end does not wait; the work still runs to its end.
  std::atomic<bool> finished{false};
  {
    // The lambda writes to `finished` by reference, so the test must not return before the spin
    // below has seen it set.
    auto dropped = jobs::Background<int>::Run([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      finished = true;
      return 1;
    });
  }
  while (!finished) std::this_thread::yield();
}
