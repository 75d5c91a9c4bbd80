// Text drawn by the GL ES device offscreen: glyphs upright, in place, in colour, over widgets.
#include <gtest/gtest.h>

#include <memory>

#include "drawing_fixture.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "platform/display.h"
#include "platform/ttf_font.h"

using namespace engine;

namespace {

// Renders one frame of a small world into an offscreen display, reads the pixels back and checks
// where certain colours lie. A test builds its objects, calls Draw, then asks Where for the
// bounding box of the pixels that match a colour test, and compares that box with the layout.
// Display, world and pixel buffer are made anew for each test, and the world goes before the
// display it draws on. Rows count from the bottom, so a larger y is higher on the screen.
constexpr int kSize = 128;  // pixels; the camera shows 8 x 8 units, so 16 pixels a unit

// Starts inside out, so the first matching pixel sets all four edges. The edges are inclusive:
// columns 0 to 63 give x1 = 63. With no match, count stays 0 and the edges mean nothing, which is
// why tests check count first.
struct Box {
  int x0 = kSize, y0 = kSize, x1 = -1, y1 = -1;
  int count = 0;
};

class TextRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::InstallFonts(); }
  void SetUp() override {
    log::ResetErrorCount();
    // Emptied before and after a test, so that none starts with what another left in the font
    // cache.
    Font::ClearCache();
    display = std::make_unique<platform::Display>(
        platform::DisplayOptions{.width = kSize, .height = kSize, .headless = true});
    world = std::make_unique<World>();
    world->input.screenSize = display->size();
    world->AddSystem<RenderSystem>(display->device());
    engine::testing::AddCamera(*world, Color{0, 0, 0, 1});
  }
  void TearDown() override {
    // The render system was given the display's device, so the world has to go first. The error
    // count is read last and thus includes errors logged during the teardown.
    world.reset();
    display.reset();
    Font::ClearCache();
    EXPECT_EQ(log::ErrorCount(), 0u);
  }
  // Runs one frame and replaces the pixel buffer, so pointers from At are stale afterwards. A
  // failed ASSERT here leaves Draw but not the test that called it.
  void Draw() {
    world->Frame(1.0 / 30);
    int w = 0, h = 0;
    pixels = display->device().ReadPixels(w, h);
    ASSERT_EQ(w, kSize);
  }
  // Four bytes a pixel, RGBA: (2, 1) starts at byte (128 + 2) * 4 = 520.
  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * kSize + x) * 4]; }
  /// Pixels where `test` holds, and their bounding box (screen pixels, bottom row 0).
  template <class F>
  Box Where(F test) const {
    Box b;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (test(At(x, y))) {
          b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
          b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
          ++b.count;
        }
    return b;
  }
  std::unique_ptr<platform::Display> display;
  std::unique_ptr<World> world;
  std::vector<uint8_t> pixels;
};

// Half brightness in all three channels: it takes in the better covered pixels of a smoothed white
// edge and leaves out coloured ones, such as a pure blue shadow.
bool Bright(const uint8_t* p) { return p[0] > 128 && p[1] > 128 && p[2] > 128; }

TEST_F(TextRenderTest, WorldTextIsUprightAndWhereItsLayoutSays) {
  Object& o = world->CreateObject("caption");
  auto& text = o.Add<TextMesh>();
  text.text = "L";
  text.layout.fontSize = 4;  // 64 pixels an em
  Draw();
  const Box lit = Where(Bright);
  ASSERT_GT(lit.count, 200);
  // Where the layout put the glyph: 16 pixels a unit about the centre.
  const GlyphQuad& g = text.glyphs().at(0);
  // Pixel 64 is the middle of the screen, where the world's origin falls. A glyph edge at -1 unit
  // is expected at 64 - 16 = 48, give or take 2 pixels for smoothing.
  EXPECT_NEAR(lit.x0, 64 + (g.position.x + g.offset.x) * 16, 2);
  EXPECT_NEAR(lit.x1, 64 + (g.position.x + g.offset.x + g.size.x) * 16, 2);
  EXPECT_NEAR(lit.y0, 64 + (g.position.y + g.offset.y) * 16, 2);
  EXPECT_NEAR(lit.y1, 64 + (g.position.y + g.offset.y + g.size.y) * 16, 2);
  // An L: its foot is wide at the bottom, its stem on the left at the top.
  const int low = lit.y0 + 3, high = lit.y1 - 3;
  // Probed 3 pixels inside the box to stay clear of smoothed edges. Together the three probes rule
  // out an L that is mirrored or upside down.
  EXPECT_TRUE(Bright(At(lit.x1 - 3, low)));
  EXPECT_FALSE(Bright(At(lit.x1 - 3, high)));
  EXPECT_TRUE(Bright(At(lit.x0 + 3, high)));
}

TEST_F(TextRenderTest, AShadowLiesUnderTheGlyphsAndOffset) {
  Object& o = world->CreateObject("caption");
  auto& text = o.Add<TextMesh>();
  text.text = "II";
  text.layout.fontSize = 4;  // 64 pixels an em
  text.shadow = {Color{0, 0, 1, 1}, {0.1f, -0.1f}};
  Draw();
  const Box white = Where(Bright);
  const Box blue = Where([](const uint8_t* p) { return p[2] > 200 && p[0] < 60; });
  ASSERT_GT(white.count, 100);
  ASSERT_GT(blue.count, 50);
  // The shadow's offset is measured in ems: 0.1 of 64 pixels is 6.4. It sticks out to the right
  // and, rows counting upwards, below.
  EXPECT_NEAR(blue.x1 - white.x1, 6.4, 1.5);
  EXPECT_NEAR(white.y0 - blue.y0, 6.4, 1.5);
  // Both strokes show white over the shadow.
  const int mid = (white.y0 + white.y1) / 2;
  // Counts the changes from dark to bright along one row at half height. A shadow drawn over the
  // second stroke would hide it and leave fewer than two runs.
  int whiteRuns = 0;
  for (int x = white.x0, prev = 0; x <= white.x1; ++x) {
    const int now = Bright(At(x, mid)) ? 1 : 0;
    whiteRuns += now && !prev;
    prev = now;
  }
  EXPECT_EQ(whiteRuns, 2);
}

TEST_F(TextRenderTest, FallbackGlyphsAndTagColoursDraw) {
  Object& o = world->CreateObject("caption");
  auto& text = o.Add<RichText>();
  text.text = "<color=#ff0000>Բ</color>Ж";  // Armenian from the fallback, in red; Cyrillic in white
  text.layout.fontSize = 3;
  Draw();
  const Box red = Where([](const uint8_t* p) { return p[0] > 160 && p[1] < 60 && p[2] < 60; });
  const Box white = Where(Bright);
  EXPECT_GT(red.count, 60);
  EXPECT_GT(white.count, 60);
  // It also shows that the tag itself took no glyphs: the red letter comes straight before the
  // white one.
  EXPECT_LT(red.x1, white.x0);  // in reading order
}

TEST_F(TextRenderTest, WidgetTextDrawsOverItsImageInScreenPixels) {
  Object& root = world->CreateObject("canvas");
  // With a reference resolution equal to the screen, one canvas unit is one pixel.
  root.Add<Canvas>().referenceResolution = {kSize, kSize};
  Object& panel = world->CreateObject("panel", &root.transform());
  auto& rt = panel.Add<RectTransform>();
  // Anchors and pivot in the lower left corner put the 64 x 48 panel on columns 0 to 63 and rows 0
  // to 47, which the exact checks below rely on.
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  rt.sizeDelta = {64, 48};
  panel.Add<Image>().color = Color::Hex(0x2f8fef);
  Object& label = world->CreateObject("label", &panel.transform());
  label.Add<RectTransform>().Fill();
  auto& text = label.Add<UiText>();
  text.text = "HI";
  text.color = Color::Hex(0xffd23c);
  text.layout.fontSize = 30;
  Draw();
  // The panel's colour is (47, 143, 239) and the text's (255, 210, 60), so neither test can match
  // the other's plain colour.
  const Box blue = Where([](const uint8_t* p) { return p[2] > 200 && p[0] < 80; });
  const Box yellow = Where([](const uint8_t* p) { return p[0] > 200 && p[1] > 160 && p[2] < 120; });
  EXPECT_EQ(blue.x0, 0);
  EXPECT_EQ(blue.y0, 0);
  EXPECT_EQ(blue.x1, 63);
  EXPECT_EQ(blue.y1, 47);
  ASSERT_GT(yellow.count, 80);
  EXPECT_GT(yellow.x0, 5);  // centred in the panel
  EXPECT_LT(yellow.x1, 58);
  EXPECT_LT(yellow.y1, 48);
  EXPECT_NEAR((yellow.x0 + yellow.x1) / 2.0, 32, 3);
}

}  // namespace
