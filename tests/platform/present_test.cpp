// Frames that reach a window by changed rectangles: what the window is sent, put together, is the
// kept picture, and an unchanged frame sends nothing.
#include <gtest/gtest.h>

#include <memory>

#include "drawing_fixture.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/display.h"
#include "platform/gl_device.h"

using namespace engine;

namespace {

constexpr int kWidth = 96, kHeight = 64;  // pixels; the camera shows 12 x 8 units, 8 pixels a unit

class PresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::ResetErrorCount();
    // The display only makes the context; the device under test shows into `window`.
    display = std::make_unique<platform::Display>(
        platform::DisplayOptions{.width = kWidth, .height = kHeight, .headless = true});
    platform::GlDevice::Output output;
    output.copy = [this](const std::vector<platform::GlDevice::Patch>& patches, int width, int height) {
      ++sends;
      rectangles = 0;
      area = 0;
      if (width != windowWidth || height != windowHeight) {
        windowWidth = width;
        windowHeight = height;
        window.assign(static_cast<size_t>(width) * height * 4, 0);
      }
      for (const auto& p : patches) {
        ++rectangles;
        area += p.rect.Area();
        ASSERT_EQ(p.rgba.size(), static_cast<size_t>(p.rect.Area()) * 4);
        const int w = p.rect.x1 - p.rect.x0;
        for (int y = p.rect.y0; y < p.rect.y1; ++y)
          std::copy_n(p.rgba.begin() + static_cast<ptrdiff_t>((y - p.rect.y0) * w * 4), w * 4,
                      window.begin() + static_cast<ptrdiff_t>((y * width + p.rect.x0) * 4));
      }
    };
    device = std::make_unique<platform::GlDevice>([this] { return size; }, std::move(output));
    world = std::make_unique<World>();
    world->input.screenSize = size;
    world->AddSystem<RenderSystem>(*device);
    engine::testing::AddCamera(*world, Color{0.2f, 0.5f, 0.9f, 1});
  }
  void TearDown() override {
    world.reset();
    device.reset();
    display.reset();
    EXPECT_EQ(log::ErrorCount(), 0u);
  }
  Transform& Square(uint8_t r, uint8_t g, uint8_t b, Vec3 at) {
    Object& o = world->CreateObject("square");
    o.transform().localPosition = at;
    o.Add<SpriteRenderer>().sprite = engine::testing::Solid(r, g, b);
    return o.transform();
  }
  void Frame() {
    world->input.screenSize = size;
    world->Frame(1.0 / 30);
  }
  // The picture the window was sent equals the device's kept one (premultiplied, as drawn).
  void ExpectWindowShowsThePicture() {
    int w = 0, h = 0;
    std::vector<uint8_t> kept = device->ReadPixels(w, h);
    ASSERT_EQ(w, windowWidth);
    ASSERT_EQ(h, windowHeight);
    // Opaque everywhere, so the straight pixels are the premultiplied ones.
    EXPECT_EQ(kept, window);
  }

  Vec2 size{kWidth, kHeight};
  std::unique_ptr<platform::Display> display;
  std::unique_ptr<platform::GlDevice> device;
  std::unique_ptr<World> world;
  std::vector<uint8_t> window;
  int windowWidth = 0, windowHeight = 0;
  int sends = 0, rectangles = 0;
  int64_t area = 0;
};

TEST_F(PresentTest, TheWindowIsSentOnlyWhatChangedAndPutTogetherItShowsThePicture) {
  Square(255, 0, 0, {-3, 1, 0});
  Transform& mover = Square(0, 255, 0, {2, -1, 0});
  Square(255, 255, 0, {4, 2, 0});
  Frame();
  ASSERT_EQ(sends, 1);
  EXPECT_EQ(area, int64_t{kWidth} * kHeight);  // the first picture goes whole
  ExpectWindowShowsThePicture();

  // One square moves: only round it is sent, and the window then shows the new picture.
  mover.localPosition = {1, -2, 0};
  Frame();
  ASSERT_EQ(sends, 2);
  EXPECT_GT(area, 0);
  EXPECT_LT(area, int64_t{kWidth} * kHeight / 2);
  ExpectWindowShowsThePicture();
  mover.localPosition = {-3.5f, 0.5f, 0};  // over the red one, then away again
  Frame();
  mover.localPosition = {0, 3, 0};
  Frame();
  EXPECT_EQ(sends, 4);
  ExpectWindowShowsThePicture();

  // Nothing changed: nothing is sent.
  Frame();
  Frame();
  EXPECT_EQ(sends, 4);

  // A window that lost its pixels is sent all of them again, though nothing changed.
  std::fill(window.begin(), window.end(), uint8_t{0});
  device->Reshow();
  Frame();
  ASSERT_EQ(sends, 5);
  EXPECT_EQ(area, int64_t{kWidth} * kHeight);
  ExpectWindowShowsThePicture();
}

TEST_F(PresentTest, AResizedWindowIsSentAllOfItsNewPicture) {
  Square(255, 0, 0, {0, 0, 0});
  Frame();
  size = {kWidth + 32, kHeight - 16};
  Frame();
  ASSERT_EQ(sends, 2);
  EXPECT_EQ(windowWidth, kWidth + 32);
  EXPECT_EQ(area, int64_t{kWidth + 32} * (kHeight - 16));
  ExpectWindowShowsThePicture();
}

}  // namespace
