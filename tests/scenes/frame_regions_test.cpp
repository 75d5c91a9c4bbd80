// Every scene, played carefully on the real renderer, shows the same picture when only the changed
// regions of each frame are drawn as when the whole frame is drawn: no stale pixels, trails or
// missing edges round moved items, the hint hand, the celebration's dimming and bubbles, or switches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "platform/display.h"
#include "platform/gl_device.h"
#include "playtest/players.h"
#include "scene_numbers.h"
#include "shell/scene_manager.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;
constexpr int kMostFrames = 2700;  // 90 s: a careful game, its celebration and the way back
constexpr int kCheckEvery = 6;     // frames; the kept picture runs on unchecked in between
constexpr int kAfterSwitch = 45;   // frames of the next scene, its arrival included

class FrameRegionsTest : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override {
    runtime_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }
  std::unique_ptr<app::Runtime> runtime_;
  std::filesystem::path dataDir_ = std::filesystem::temp_directory_path() /
                                   ("kivro-regions-" + std::to_string(GetParam()) + "-" + std::to_string(::getpid()));
};

TEST_P(FrameRegionsTest, DrawingTheChangedRegionsEqualsDrawingTheWhole) {
  engine::log::ResetErrorCount();
  std::filesystem::create_directories(dataDir_);
  app::Options options;
  options.scene = GetParam();
  options.headless = true;
  options.silent = true;
  options.width = 640;
  options.height = 360;
  options.dataDir = dataDir_;
  runtime_ = std::make_unique<app::Runtime>(options);
  auto* device = dynamic_cast<platform::GlDevice*>(&runtime_->display()->device());
  ASSERT_NE(device, nullptr);
  engine::World& world = runtime_->world();
  runtime_->Start();
  playtest::Player player(world, false, 1, false);
  const int buildIndex = kivro::SceneManagerExtra::MapScene(GetParam());
  int after = -1;
  for (int frame = 0; frame < kMostFrames && after != 0; ++frame) {
    device->SetChecking(frame % kCheckEvery == 0);
    player.Step();
    ASSERT_TRUE(runtime_->Frame(kFrame));
    const int active = world.activeScene().buildIndex();
    if (after < 0 && active >= 0 && active != buildIndex) after = kAfterSwitch;
    if (after > 0) --after;
  }
  const platform::GlDevice::Check& check = device->check();
  EXPECT_GT(check.frames, 0) << "frames that drew only regions, compared";
  EXPECT_LE(check.worstDifference, 1) << check.pixelsOff << " pixels differ by more than a level";
  EXPECT_EQ(check.pixelsOff, 0);
  EXPECT_EQ(engine::log::ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(AllScenes, FrameRegionsTest, ::testing::ValuesIn(PlayedSceneNumbers()),
                         [](const auto& info) { return "Scene" + std::to_string(info.param); });

}  // namespace
