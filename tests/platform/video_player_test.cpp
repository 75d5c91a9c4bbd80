// The video player in a world: its clock, its sprite, its end, and videos that cannot play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/video.h"
#include "ogg_fixtures.h"
#include "platform/display.h"
#include "platform/theora_video.h"

using namespace engine;

namespace {

// Plays small Theora files, encoded by the tests themselves, through VideoPlayer in a world that
// is stepped by hand. The brightness of a frame encodes its number, so the sprite's texture tells
// which frame is up, while callbacks count how often the player reported being ready or at the
// end. The player finds its decoder through a process-wide opener, which has to be set before it
// prepares and is taken away after each test. A world step of 1/30 s is half a video frame at 15 a
// second.
constexpr int kW = 32, kH = 16, kFps = 15, kFrames = 10;

void Numbered(int i, std::vector<uint8_t>& y, std::vector<uint8_t>& cb, std::vector<uint8_t>& cr) {
  // Frame 0 has luma 30 and frame 9 has 192, inside the limited range of 16 to 235. Steps of 18
  // are wide enough to survive lossy coding, and chroma 128 means no colour.
  std::fill(y.begin(), y.end(), static_cast<uint8_t>(30 + 18 * i));
  std::fill(cb.begin(), cb.end(), 128);
  std::fill(cr.begin(), cr.end(), 128);
}

/// The frame number that a texture shows, read back from its grey level.
int ShownFrame(const Texture& t) {
  // A texture without pixels yields -1, which the formula below also rounds to frame -1, so it
  // can't be taken for frame 0.
  const int grey = t.pixels().empty() ? -1 : t.pixels()[0];
  // Undoes the range expansion and then Numbered: frame 5 has luma 120, shown as grey 121; 121 *
  // 219 / 255 + 16 - 30 is 89.9, and a division by 18 rounds to 5.
  return static_cast<int>(std::lround((grey * 219.0 / 255.0 + 16 - 30) / 18.0));
}

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("kivro-video-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // No audio device is installed, so the player has to keep time without one, even for a video
    // with sound.
    AudioDevice::Install(nullptr);
    VideoPlayer::SetOpener(platform::OpenTheoraFile);
    world.AddSystem<AudioSystem>();
    log::ResetErrorCount();
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    VideoPlayer::SetOpener(nullptr);
  }
  std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto file = folder / name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  VideoPlayer& Player(const std::filesystem::path& file) {
    Object& o = world.CreateObject("intro");
    // The renderer sits on the same object as the player, which puts its picture there. The member
    // follows the latest player made.
    renderer = &o.Add<SpriteRenderer>();
    auto& player = o.Add<VideoPlayer>();
    player.file = file;
    // The callbacks count into the fixture, so a test that makes several players has to reset the
    // counters itself.
    player.loopPointReached = [this] { ++ends; };
    player.prepareCompleted = [this] { ++prepared; };
    return player;
  }
  void Frames(int n, double seconds = 1.0 / 30) {
    for (int i = 0; i < n; ++i) world.Frame(seconds);
  }

  std::filesystem::path folder;
  World world;
  SpriteRenderer* renderer = nullptr;
  int ends = 0, prepared = 0;
};

TEST_F(VideoPlayerTest, PlaysItsFramesOnTimeIntoTheSpriteAndTellsTheEnd) {
  const auto sound = fixtures::Tone(220, 0.3f, static_cast<float>(kFrames) / kFps, 1, 22050);
  auto& player = Player(Write("intro.ogv", fixtures::EncodeTheora(kW, kH, kFps, kFrames, Numbered, sound)));
  player.Prepare();
  // Prepared as soon as Prepare returns, before the world has taken a step.
  ASSERT_TRUE(player.isPrepared());
  EXPECT_EQ(player.frameCount(), kFrames);
  ASSERT_NE(renderer->sprite, nullptr);
  EXPECT_FLOAT_EQ(renderer->sprite->size.x / renderer->sprite->size.y, 2.0f);
  Frames(1);
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(player.frame(), 0) << "nothing is shown before Play";

  player.Play();
  Frames(1);
  // frame() counts the frames taken so far, so it is one ahead of the picture: 1 while frame 0 is
  // shown.
  EXPECT_EQ(player.frame(), 1);
  EXPECT_EQ(ShownFrame(*renderer->sprite->texture), 0);
  Frames(11);  // 11/30 s in: frame 5 of 15 a second is due (5.5 frames in)
  EXPECT_EQ(player.frame(), 6);
  EXPECT_EQ(ShownFrame(*renderer->sprite->texture), 5);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(ends, 0);

  // That makes 31 steps since the first picture, a little over a second, while the ten frames last
  // 0.67 s.
  Frames(20);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.frame(), kFrames);
  EXPECT_EQ(ShownFrame(*renderer->sprite->texture), kFrames - 1) << "the last frame stays up";
  Frames(10);
  EXPECT_EQ(ends, 1) << "the end is told once";
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(log::ErrorCount(), 0u);
}

TEST_F(VideoPlayerTest, LoopsAndCatchesUpAFewFramesAtATime) {
  auto& player = Player(Write("loop.ogv", fixtures::EncodeTheora(kW, kH, kFps, kFrames, Numbered)));
  player.isLooping = true;
  player.Play();
  Frames(1, 0.3);  // a stall: four frames are due, three are decoded
  // The cap keeps one slow step from causing a long burst of decoding; the remaining frames are
  // left to later steps.
  EXPECT_EQ(player.frame(), VideoPlayer::kMaxFramesPerStep);
  Frames(60);
  // Two seconds hold three passes of 0.67 s. Asking for two leaves room for the catching up and
  // for the turn at the loop point.
  EXPECT_GE(ends, 2);
  EXPECT_TRUE(player.isPlaying());
  player.Stop();
  EXPECT_EQ(player.frame(), 0);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(log::ErrorCount(), 0u);
}

TEST_F(VideoPlayerTest, AMissingOrDamagedVideoLogsAnErrorAndEndsAtOnce) {
  std::vector<uint8_t> junk(4000);
  // A fixed formula rather than random numbers, so the junk is the same on each run.
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 7919 % 251);
  for (const auto& file : {folder / "missing.ogv", Write("junk.ogv", junk)}) {
    log::ResetErrorCount();
    ends = 0;
    auto& player = Player(file);
    player.Play();
    Frames(1);
    // A video that can't play still reports its end, so whatever waits for the end goes on;
    // readiness is not reported.
    EXPECT_EQ(ends, 1) << file;
    EXPECT_EQ(prepared, 0) << file;
    EXPECT_EQ(log::ErrorCount(), 1u) << file;
    EXPECT_FALSE(player.isPlaying());
    player.Play();  // asking again changes nothing
    Frames(3);
    EXPECT_EQ(ends, 1) << file;
    EXPECT_EQ(log::ErrorCount(), 1u) << file;
    world.Destroy(player.object());
  }
}

TEST(VideoPlayerDrawn, TheVideoIsDrawnTheRightWayUp) {
  // Top half dark, bottom half light, drawn through the GL device offscreen.
  auto halves = [](int, std::vector<uint8_t>& y, std::vector<uint8_t>& cb, std::vector<uint8_t>& cr) {
    // The luma plane starts with the top row, so the first half of its bytes is the upper half of
    // the picture.
    for (size_t i = 0; i < y.size(); ++i) y[i] = i < y.size() / 2 ? 40 : 200;
    std::fill(cb.begin(), cb.end(), 128);
    std::fill(cr.begin(), cr.end(), 128);
  };
  const auto file = std::filesystem::temp_directory_path() / ("kivro-drawn-" + std::to_string(::getpid()) + ".ogv");
  const auto bytes = fixtures::EncodeTheora(kW, kH, kFps, 3, halves);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  VideoPlayer::SetOpener(platform::OpenTheoraFile);
  log::ResetErrorCount();
  constexpr int kSize = 64;
  platform::Display display({.width = kSize, .height = kSize, .headless = true});
  {
    // The inner block ends the world, and the player with its open video, before the display goes
    // and the file is removed.
    World world;
    world.input.screenSize = display.size();
    world.AddSystem<RenderSystem>(display.device());
    Object& cam = world.CreateObject("camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -10};
    auto& camera = cam.Add<Camera>();
    camera.orthographicSize = 4;
    Object& screen = world.CreateObject("screen");
    auto& renderer = screen.Add<SpriteRenderer>();
    // The camera shows 8 units on 64 pixels. The video covers heights -2 to 2, so the samples at 1
    // and -1 fall in the middle of its two halves.
    renderer.size = {8, 4};
    auto& player = screen.Add<VideoPlayer>();
    player.file = file;
    player.Play();
    for (int i = 0; i < 3; ++i) world.Frame(1.0 / 30);
    ASSERT_GE(player.frame(), 1);
    int w = 0, h = 0;
    const std::vector<uint8_t> pixels = display.device().ReadPixels(w, h);
    auto grey = [&](float worldY) {
      const Vec3 s = camera.WorldToScreenPoint({0, worldY, 0});
      // Screen points and ReadPixels both count rows from the bottom. Height 1 is row 32 + 8 = 40,
      // so the red byte at column 32 is number (40 * 64 + 32) * 4 = 10368.
      return pixels[(static_cast<size_t>(s.y) * static_cast<size_t>(w) + static_cast<size_t>(s.x)) * 4];
    };
    // Limited-range luma widened to 0 to 255: 40 becomes 27 and 200 becomes 214, too far apart for
    // a flipped picture to pass.
    EXPECT_NEAR(grey(1.0f), (40 - 16) * 255 / 219, 10) << "the top of the video is at the top";
    EXPECT_NEAR(grey(-1.0f), (200 - 16) * 255 / 219, 10);
  }
  VideoPlayer::SetOpener(nullptr);
  std::filesystem::remove(file);
  EXPECT_EQ(log::ErrorCount(), 0u);
}

}  // namespace
