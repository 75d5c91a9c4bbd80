// A small world for tests of the layers below the scenes: one host object, frames of 1/30 s driven
// by the test, pointer events fed through the engine's input as the platform would.
#pragma once

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/world.h"

namespace kivro::testing {

class WorldTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 30.0;

  void SetUp() override {
    engine::log::ResetErrorCount();
    host = &world.CreateObject("host").Add<engine::EmptyComponent>();
    Frame();
  }
  void TearDown() override { EXPECT_EQ(engine::log::ErrorCount(), 0u) << "an error was logged"; }

  void Frame(double seconds = kFrame) { world.Frame(seconds); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Runs frames until `done` or `limit` seconds of frames have passed; returns the frames run.
  template <class F>
  int FramesUntil(F done, double limit = 30.0) {
    int frames = 0;
    while (!done() && frames * kFrame < limit) {
      Frame();
      ++frames;
    }
    return frames;
  }
  double Now() const { return world.time.time; }
  engine::Transform& Item(const char* name, engine::Vec3 at = {0, 0, 0}) {
    engine::Transform& t = world.CreateObject(name).transform();
    t.SetPosition(at);
    return t;
  }

  engine::World world;
  engine::Component* host = nullptr;
};

}  // namespace kivro::testing
