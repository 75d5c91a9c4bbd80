// Pixels drawn by the GL ES device offscreen: order, tint, blending, masks and the camera mapping.
#include <gtest/gtest.h>

#include <memory>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "platform/display.h"

using namespace engine;

namespace {

constexpr int kSize = 64;  // pixels; the camera shows 8 x 8 units, so 8 pixels a unit

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

SpritePtr Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255, int px = 4) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < px * px; ++i) rgba.insert(rgba.end(), {r, g, b, a});
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(px, px, std::move(rgba), false);
  sprite->size = {1, 1};
  return sprite;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::ResetErrorCount();
    display = std::make_unique<platform::Display>(
        platform::DisplayOptions{.width = kSize, .height = kSize, .headless = true});
    Fresh();
  }
  // A new world with only the camera.
  void Fresh() {
    world.reset();
    world = std::make_unique<World>();
    world->input.screenSize = display->size();
    world->AddSystem<RenderSystem>(display->device());
    Object& cam = world->CreateObject("camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -10};
    camera = &cam.Add<Camera>();
    camera->orthographicSize = 4;
    camera->backgroundColor = Color{0, 0, 0, 1};
  }
  void TearDown() override {
    world.reset();
    display.reset();
    EXPECT_EQ(log::ErrorCount(), 0u);
  }
  SpriteRenderer& Square(SpritePtr sprite, Vec3 at, float scale = 1) {
    Object& o = world->CreateObject("square");
    o.transform().localPosition = at;
    o.transform().localScale = Vec3(scale);
    auto& r = o.Add<SpriteRenderer>();
    r.sprite = std::move(sprite);
    return r;
  }
  // Pixel at world point (x, y).
  Rgba At(float x, float y) {
    world->Frame(1.0 / 30);
    int w = 0, h = 0;
    pixels = display->device().ReadPixels(w, h);
    const Vec3 s = camera->WorldToScreenPoint({x, y, 0});
    const int px = static_cast<int>(s.x), py = static_cast<int>(s.y);
    const uint8_t* p = &pixels[(static_cast<size_t>(py) * w + px) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  std::unique_ptr<platform::Display> display;
  std::unique_ptr<World> world;
  Camera* camera = nullptr;
  std::vector<uint8_t> pixels;
};

TEST_F(RenderTest, ClearsToTheCameraColourAndMapsWorldToPixels) {
  camera->backgroundColor = Color::Hex(0x2f8fef);
  Square(Solid(255, 0, 0), {2.5f, 1.5f, 0});
  EXPECT_EQ(At(0, 0), (Rgba{0x2f, 0x8f, 0xef, 255}));
  EXPECT_EQ(At(2.5f, 1.5f), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(At(1.5f, 1.5f), (Rgba{0x2f, 0x8f, 0xef, 255}));
  const Vec3 screen = camera->WorldToScreenPoint({2.5f, 1.5f, 0});
  EXPECT_NEAR(screen.x, 32 + 20, 1e-3);
  EXPECT_NEAR(screen.y, 32 + 12, 1e-3);
  const Vec3 back = camera->ScreenToWorldPoint(screen);
  EXPECT_NEAR(back.x, 2.5f, 1e-4);
  EXPECT_NEAR(back.y, 1.5f, 1e-4);
}

TEST_F(RenderTest, SortsByLayerThenOrderThenDepthThenCreation) {
  struct Case {
    const char* what;
    int layerA, orderA;
    float zA;
    int layerB, orderB;
    float zB;
    bool aOnTop;
  };
  const Case cases[] = {
      {"higher layer wins over order", 1, -5, 0, 0, 5, 0, true},
      {"higher order wins over depth", 0, 1, 5, 0, 0, -5, true},
      {"nearer wins at equal order", 0, 0, -1, 0, 0, 1, true},
      {"later creation wins at equal everything", 0, 0, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    auto& a = Square(Solid(255, 0, 0), {0, 0, c.zA}, 2);
    a.sortingLayer = c.layerA;
    a.sortingOrder = c.orderA;
    auto& b = Square(Solid(0, 255, 0), {0, 0, c.zB}, 2);
    b.sortingLayer = c.layerB;
    b.sortingOrder = c.orderB;
    EXPECT_EQ(At(0.1f, 0.1f), c.aOnTop ? (Rgba{255, 0, 0, 255}) : (Rgba{0, 255, 0, 255}));
  }
}

TEST_F(RenderTest, TintAndMaterialMultiplyAndBlendPremultiplied) {
  auto& r = Square(Solid(255, 255, 255), {0, 0, 0});
  r.color = Color{1, 0.5f, 0, 1};
  EXPECT_EQ(At(0, 0), (Rgba{255, 128, 0, 255}));
  r.color = Color{1, 1, 1, 0.5f};
  r.material = std::make_shared<Material>(Material{.color = {0, 0, 1, 1}});
  EXPECT_EQ(At(0, 0), (Rgba{0, 0, 128, 255}));
  r.material->blend = BlendMode::Additive;
  camera->backgroundColor = Color{0.5f, 0, 0, 1};
  r.color = Color{1, 1, 1, 1};
  EXPECT_EQ(At(0, 0), (Rgba{128, 0, 255, 255}));
  r.material->blend = BlendMode::Multiply;
  r.material->color = Color{0.5f, 1, 1, 1};
  EXPECT_EQ(At(0, 0), (Rgba{64, 0, 0, 255}));
  r.material = std::make_shared<Material>(Material{.greyscale = true});
  r.color = Color{1, 0, 0, 1};
  EXPECT_EQ(At(0, 0), (Rgba{76, 76, 76, 255}));
}

// A half-transparent texel over a dark ground must not bring a light fringe: straight colour
// (255, 0, 0) at alpha 128 over black gives (128, 0, 0), whatever colour the clear texels hold.
TEST_F(RenderTest, TransparentTexelsBlendWithoutFringes) {
  std::vector<uint8_t> rgba = {255, 0, 0, 128, 255, 255, 255, 0};  // 2 x 1: red half, white clear
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(2, 1, std::move(rgba), true);
  sprite->size = {8, 8};
  Square(sprite, {0, 0, 0});
  const Rgba mid = At(0, 0);  // halfway between the texels: linear filtering mixes them
  EXPECT_EQ(mid.g, mid.b) << mid;
  EXPECT_NEAR(mid.r, 64, 2) << mid;
  EXPECT_EQ(At(-3.9f, 0), (Rgba{128, 0, 0, 255}));
}

TEST_F(RenderTest, FlipMirrorsAboutThePivot) {
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255};  // red left, green right
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(2, 1, std::move(rgba), false);
  sprite->size = {4, 2};
  sprite->pivot = {0, 0};
  auto& r = Square(sprite, {0, 0, 0});
  EXPECT_EQ(At(0.5f, 1), (Rgba{255, 0, 0, 255}));
  r.flipX = true;
  EXPECT_EQ(At(-0.5f, 1), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(At(-3.5f, 1), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(At(0.5f, 1), (Rgba{0, 0, 0, 255}));
}

}  // namespace
