// The worker pool: every element written exactly once, errors reach the caller.
#include "engine/jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>

#include "engine/world.h"

using namespace engine;

TEST(JobsTest, EveryTransformIsWrittenOnceAndErrorsReachTheCaller) {
  World world;
  std::vector<Transform*> list;
  list.reserve(2001);
  for (int i = 0; i < 2000; ++i) list.push_back(&world.CreateObject("icon").transform());
  list.push_back(nullptr);
  std::vector<std::atomic<int>> calls(list.size());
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
  EXPECT_THROW(jobs::ForEachTransform(list,
                                      [](size_t i, Transform&) {
                                        if (i == 700) throw std::runtime_error("bad icon");
                                      }),
               std::runtime_error);
}
