// A runtime that plays headless, frame by frame, driven by simulated pointers, and checks at the
// end that no error was logged. Scene and menu tests build on it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/widgets.h"
#include "playtest/fingers.h"
#include "shell/back_button.h"
#include "shell/scene_manager.h"

constexpr double kFrame = 1.0 / 30.0;
/// The least real time a frame lasts while a test waits for something to happen.
constexpr std::chrono::milliseconds kLeastFrameTime{5};

/// `Base` is the test's gtest base, such as a parameterised one.
template <class Base = ::testing::Test>
class RuntimeTestOf : public Base {
 protected:
  /// Starts a silent, headless runtime with these options and lets two frames pass.
  void Launch(app::Options options) {
    engine::log::ResetErrorCount();
    options.headless = true;
    options.silent = true;
    // A folder of the test's own: tests run side by side, and never in the user's data.
    if (options.dataDir.empty()) options.dataDir = ownData;
    runtime = std::make_unique<app::Runtime>(options);
    runtime->Start();
    Frames(2);
  }
  void TearDown() override {
    EXPECT_EQ(engine::log::ErrorCount(), 0u) << "an error was logged";
    runtime.reset();
    std::error_code ignored;
    std::filesystem::remove_all(ownData, ignored);
  }
  engine::World& world() { return runtime->world(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime->Frame(kFrame);
  }
  /// Plays frames until `done` holds or `seconds` of play have passed; whether it holds.
  template <class F>
  bool FramesUntil(F done, double seconds) {
    for (int i = 0; i < seconds / kFrame; ++i) {
      if (done()) return true;
      const auto start = std::chrono::steady_clock::now();
      runtime->Frame(kFrame);
      // Pictures decode on the loading threads in real time, and a frame that draws little passes
      // in a moment: each frame here lasts a little while, so that a load has real time to arrive.
      std::this_thread::sleep_until(start + kLeastFrameTime);
    }
    return done();
  }
  /// Where a world point lies on the screen of the main camera.
  engine::Vec2 Screen(engine::Vec3 p) {
    const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  /// The main-edition number of the scene up now.
  int Active() { return kivro::SceneManagerExtra::GetOldIndex(world().activeScene().buildIndex()); }
  /// Whether the active scene shows a back button.
  bool BackShown() {
    auto* service = kivro::BackButtonController::instance.Get();
    auto* rect = service != nullptr ? service->rectTransform.Get() : nullptr;
    return rect != nullptr && rect->object().activeInHierarchy();
  }
  /// Taps the back button where it shows; a test failure when the scene shows none.
  void TapBack(bool touch = false) {
    ASSERT_TRUE(BackShown()) << "no back button in scene " << world().activeScene().buildIndex();
    auto* rect = kivro::BackButtonController::instance->rectTransform.Get();
    engine::Vec2 min, max;
    rect->ScreenRect(min, max);
    playtest::Finger finger(world().input, touch, 5);
    finger.Press((min + max) * 0.5f);
    Frames(2);
    finger.Release();
    Frames(2);
  }
  std::unique_ptr<app::Runtime> runtime;
  std::filesystem::path ownData =
      std::filesystem::temp_directory_path() / ("kivro-test-data-" + std::to_string(::getpid()));
};
