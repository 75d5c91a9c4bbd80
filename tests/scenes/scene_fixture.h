// A runtime that plays one scene headless, frame by frame, with simulated pointers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/render.h"
#include "playtest/fingers.h"

constexpr double kFrame = 1.0 / 30.0;

/// Starts the runtime on a scene (the title when none) and checks that no error was logged.
/// `Base` is the test's gtest base, such as a parameterised one.
template <class Base = ::testing::Test>
class SceneTestOf : public Base {
 protected:
  void Start(std::optional<int> scene, bool touch = false) {
    engine::log::ResetErrorCount();
    app::Options options;
    options.scene = scene;
    options.headless = true;
    options.touch = touch;
    options.drawing = false;
    options.silent = true;
    runtime = std::make_unique<app::Runtime>(options);
    runtime->Start();
    Frames(2);
  }
  void TearDown() override {
    EXPECT_EQ(engine::log::ErrorCount(), 0u) << "an error was logged";
    runtime.reset();
  }
  engine::World& world() { return runtime->world(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime->Frame(kFrame);
  }
  template <class F>
  bool FramesUntil(F done, double seconds) {
    for (int i = 0; i < seconds / kFrame; ++i) {
      if (done()) return true;
      runtime->Frame(kFrame);
    }
    return done();
  }
  engine::Vec2 Screen(engine::Vec3 p) {
    const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  /// Presses on `from`, glides to `to` over `steps` frames and lets go.
  void Drag(playtest::Finger& finger, engine::Vec3 from, engine::Vec3 to, int steps = 12) {
    finger.Press(Screen(from));
    Frames(2);
    for (int i = 1; i <= steps; ++i) {
      finger.Move(Screen(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps))));
      Frames(1);
    }
    finger.Release();
    Frames(2);
  }
  /// Two fingers press on `fromA` and `fromB` together, glide to `toA` and `toB` and lift
  /// together: two items dropped in the same frame.
  void DragTogether(engine::Vec3 fromA, engine::Vec3 toA, engine::Vec3 fromB, engine::Vec3 toB) {
    playtest::Finger a(world().input, true, 1), b(world().input, true, 2);
    a.Press(Screen(fromA));
    b.Press(Screen(fromB));
    Frames(2);
    for (int i = 1; i <= 12; ++i) {
      const float t = static_cast<float>(i) / 12.0f;
      a.Move(Screen(glm::mix(fromA, toA, t)));
      b.Move(Screen(glm::mix(fromB, toB, t)));
      Frames(1);
    }
    a.Release();
    b.Release();
  }
  std::unique_ptr<app::Runtime> runtime;
};
using SceneTest = SceneTestOf<>;
