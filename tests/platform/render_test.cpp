// Pixels drawn by the GL ES device offscreen: order, tint, blending, masks and the camera mapping.
#include <gtest/gtest.h>
#include <unistd.h>
#include <webp/encode.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "drawing_fixture.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "platform/display.h"

using namespace engine;
using engine::testing::Solid;

namespace {

constexpr int kSize = 64;  // pixels; the camera shows 8 x 8 units, so 8 pixels a unit

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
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
    camera = &engine::testing::AddCamera(*world, Color{0, 0, 0, 1});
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

namespace {

// A 2 x 2 unit mask at the origin, with a transparent right half that must not mask.
SpritePtr HalfMask() {
  std::vector<uint8_t> rgba = {255, 255, 255, 255, 255, 255, 255, 0};
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(2, 1, std::move(rgba), false);
  sprite->size = {4, 2};
  return sprite;
}

TEST_F(RenderTest, MaskShowsInsideAndHidesOutsideWhereItsSpriteIsOpaque) {
  Object& m = world->CreateObject("mask");
  m.Add<SpriteMask>().sprite = HalfMask();
  auto& inside = Square(Solid(255, 0, 0), {-1, 0, 0}, 2);  // left of the origin: under the opaque half
  inside.maskInteraction = MaskInteraction::VisibleInsideMask;
  auto& inside2 = Square(Solid(255, 0, 0), {1, 0, 0}, 2);  // right: under the clear half
  inside2.maskInteraction = MaskInteraction::VisibleInsideMask;
  auto& outside = Square(Solid(0, 255, 0), {-1, 2, 0}, 2);  // straddles the mask's top edge
  outside.maskInteraction = MaskInteraction::VisibleOutsideMask;
  auto& plain = Square(Solid(0, 0, 255), {3, 3, 0});
  const Rgba black{0, 0, 0, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255};
  EXPECT_EQ(At(-1.2f, -0.5f), red);
  EXPECT_EQ(At(1.2f, -0.5f), black);
  EXPECT_EQ(At(-1.2f, 1.5f), green);  // above the mask
  EXPECT_EQ(At(-1.2f, 0.5f), red);    // the masked green is hidden, the red shows
  EXPECT_EQ(At(3, 3), (Rgba{0, 0, 255, 255}));
  (void)plain;
}

TEST_F(RenderTest, CustomRangeMasksOnlyTheOrdersInside) {
  auto& mask = world->CreateObject("mask").Add<SpriteMask>();
  mask.sprite = Solid(255, 255, 255);
  mask.customRange = true;
  mask.backOrder = 5;
  mask.frontOrder = 10;
  struct Case {
    int order;
    bool masked;  // the mask cuts a hole into it
  };
  for (const Case c : {Case{4, false}, Case{5, true}, Case{10, true}, Case{11, false}}) {
    SCOPED_TRACE(c.order);
    auto& r = Square(Solid(255, 0, 0), {0, 0, 0}, 4);
    r.sortingOrder = c.order;
    r.maskInteraction = MaskInteraction::VisibleOutsideMask;
    EXPECT_EQ(At(0, 0), c.masked ? (Rgba{0, 0, 0, 255}) : (Rgba{255, 0, 0, 255}));  // inside the 1 x 1 mask
    EXPECT_EQ(At(1.5f, 1.5f), (Rgba{255, 0, 0, 255}));                              // outside it
    world->Destroy(r.object());
  }
}

// A round blob on a clear square, as a jigsaw piece's mask is.
SpritePtr Blob() {
  constexpr int px = 16;
  std::vector<uint8_t> rgba;
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 6.5f;
      const bool in = dx * dx + dy * dy < 36 || (y < 3 && x > 4);  // a disc and a bar along an edge
      rgba.insert(rgba.end(), {255, 255, 255, static_cast<uint8_t>(in ? 255 : 0)});
    }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(px, px, std::move(rgba), true);
  sprite->size = {3, 3};
  return sprite;
}

TEST_F(RenderTest, ShiftedCopiesOfAMaskDrawInOnePassAndShowWhatEachWould) {
  // An outline: a mask and eight copies a little apart in every direction, and a square that
  // shows only inside them. Masks with a range are drawn one by one; those without, in one pass.
  struct Case {
    float degrees;
    bool antialias;
    size_t differ;  // pixels: a tilted copy's corner may cover part of a pixel beside the others
  };
  for (const Case c : {Case{0, false, 0}, Case{0, true, 0}, Case{10, true, 2}}) {
    SCOPED_TRACE(c.degrees);
    std::vector<uint8_t> frames[2];
    for (int ranged = 0; ranged < 2; ++ranged) {
      Fresh();
      camera->antialiasing = c.antialias;
      const SpritePtr blob = Blob();
      Object& piece = world->CreateObject("piece");
      piece.transform().localPosition = {0.3f, -0.2f, 0};
      piece.transform().SetEulerAngles({0, 0, c.degrees});
      const Vec2 shifts[9] = {{0, 0},        {0.3f, 0},     {-0.3f, 0},     {0, -0.3f},  {0, 0.3f},
                              {0.3f, -0.3f}, {-0.3f, 0.3f}, {-0.3f, -0.3f}, {0.3f, 0.3f}};
      for (const Vec2 shift : shifts) {
        Object& m = world->CreateObject("mask");
        m.transform().SetParent(&piece.transform(), false);
        m.transform().localPosition = {shift, 0};
        auto& mask = m.Add<SpriteMask>();
        mask.sprite = blob;
        mask.customRange = ranged == 1;
        mask.backOrder = mask.frontOrder = 0;
      }
      Square(Solid(255, 200, 0), {0, 0, 0}, 6).maskInteraction = MaskInteraction::VisibleInsideMask;
      At(0, 0);
      frames[ranged] = pixels;
    }
    size_t shown = 0, differ = 0;
    for (size_t i = 0; i < frames[0].size(); i += 4) {
      shown += frames[1][i] > 0;
      differ += frames[0][i] != frames[1][i];
    }
    EXPECT_GT(shown, 500u) << "the outlined blob covers a good part of the picture";
    EXPECT_LE(differ, c.differ);
  }
}

// A picture of many colours and alphas, as the outline's glow is, so that a sprite drawn with
// its texture shifted or stretched shows it.
SpritePtr Gradient() {
  constexpr int px = 32;
  std::vector<uint8_t> rgba;
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x)
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8),
                               static_cast<uint8_t>(255 - x * 4), static_cast<uint8_t>(96 + (x + y) * 2)});
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(px, px, std::move(rgba), true);
  return sprite;
}

// Two pictures of one size: the pixels of the first whose green shows, and the channels in which
// the two differ.
struct Comparison {
  size_t shown = 0, differ = 0;
};
Comparison Compare(const std::vector<uint8_t> (&frames)[2]) {
  Comparison c;
  for (size_t i = 0; i < frames[0].size(); i += 4) {
    c.shown += frames[0][i + 1] > 0;
    for (size_t k = 0; k < 4; ++k) c.differ += frames[0][i + k] != frames[1][i + k];
  }
  return c;
}

TEST_F(RenderTest, SpritesInsideMasksShowWhatTheWholeSpriteShowsThere) {
  // Two outlines close together, one tilted, each with a square much larger than its masks, and
  // a square far from every mask. Inside masks they must show exactly what the whole squares show
  // where a cover hides everything outside the masks.
  for (const bool antialias : {false, true}) {
    SCOPED_TRACE(antialias);
    std::vector<uint8_t> frames[2];
    for (int covered = 0; covered < 2; ++covered) {
      Fresh();
      camera->antialiasing = antialias;
      const SpritePtr blob = Blob(), glow = Gradient();
      struct Piece {
        Vec3 at;
        float degrees, square;
      };
      int order = 0;
      for (const Piece p : {Piece{{-1.2f, 0.4f, 0}, 0, 5}, Piece{{1.1f, -0.9f, 0}, 25, 4.5f}}) {
        Object& piece = world->CreateObject("piece");
        piece.transform().localPosition = p.at;
        piece.transform().SetEulerAngles({0, 0, p.degrees});
        for (const Vec2 shift : {Vec2{0, 0}, Vec2{0.25f, 0}, Vec2{-0.25f, 0}, Vec2{0, 0.25f}, Vec2{0, -0.25f}}) {
          Object& m = world->CreateObject("mask");
          m.transform().SetParent(&piece.transform(), false);
          m.transform().localPosition = {shift, 0};
          m.Add<SpriteMask>().sprite = blob;
        }
        Object& square = world->CreateObject("outline");
        square.transform().SetParent(&piece.transform(), false);
        square.transform().localScale = Vec3(p.square);
        auto& r = square.Add<SpriteRenderer>();
        r.sprite = glow;
        r.sortingOrder = order++;
        r.maskInteraction = covered == 1 ? MaskInteraction::None : MaskInteraction::VisibleInsideMask;
      }
      Square(glow, {3.2f, 3.2f, 0}, 1.4f).maskInteraction =
          covered == 1 ? MaskInteraction::None : MaskInteraction::VisibleInsideMask;
      if (covered == 1) {
        auto& cover = Square(Solid(0, 0, 0), {0, 0, 0}, 20);
        cover.sortingOrder = 10;
        cover.maskInteraction = MaskInteraction::VisibleOutsideMask;
      }
      At(0, 0);
      frames[covered] = pixels;
    }
    const Comparison compared = Compare(frames);
    EXPECT_GT(compared.shown, 400u) << "the squares show round both outlined blobs";
    EXPECT_EQ(compared.differ, 0u);
  }
}

TEST_F(RenderTest, AntialiasingSmoothsEdges) {
  Object& o = world->CreateObject("tilted");
  o.transform().SetEulerAngles({0, 0, 30});
  o.transform().localScale = Vec3(5);
  o.Add<SpriteRenderer>().sprite = Solid(255, 255, 255);
  auto greys = [&] {
    At(0, 0);
    int count = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) count += pixels[i] > 10 && pixels[i] < 245;
    return count;
  };
  const int hard = greys();
  camera->antialiasing = true;
  const int smooth = greys();
  EXPECT_GT(smooth, hard + 20);
}

TEST_F(RenderTest, ATurnedPicturesSoftEdgesCoverPixelsAsMultisamplingDoes) {
  // The same white square turned, once whole (its edges soft) and once as a part of its texture
  // (its edges multisampled, as the filtering would read beyond them).
  std::vector<uint8_t> drawn[2];
  for (int part = 0; part < 2; ++part) {
    Fresh();
    camera->antialiasing = true;
    auto sprite = std::make_shared<Sprite>(*Solid(255, 255, 255));
    if (part == 1) sprite->uv = {0, 0, 0.5f, 0.5f};
    Object& o = world->CreateObject("turned");
    o.transform().SetEulerAngles({0, 0, 30});
    o.transform().localScale = Vec3(5);
    o.Add<SpriteRenderer>().sprite = sprite;
    At(0, 0);
    drawn[part] = pixels;
  }
  int64_t soft = 0, multisampled = 0;
  int worst = 0, greys = 0;
  for (size_t i = 0; i < drawn[0].size(); i += 4) {
    soft += drawn[0][i];
    multisampled += drawn[1][i];
    worst = std::max(worst, std::abs(int{drawn[0][i]} - int{drawn[1][i]}));
    greys += drawn[0][i] > 10 && drawn[0][i] < 245;
  }
  // A square of 40 pixels a side: half a pixel lost or gained along its edges is 5% of it.
  EXPECT_NEAR(static_cast<double>(soft) / static_cast<double>(multisampled), 1.0, 0.01);
  EXPECT_LE(worst, 96) << "no pixel is much more or less covered than four samples tell";
  EXPECT_GT(greys, 100) << "the edges are smooth";
}

TEST_F(RenderTest, MultisampledPartsOfATallScreenLineUpWithThePlainPicture) {
  // A screen that multisampling draws in several bands: masks, a picture inside them and an
  // overlay reach across the bands' edges, all on whole pixels (72 a unit), where multisampling
  // changes nothing. Drawn multisampled, the picture must be exactly the plain one.
  struct Overlay : Behaviour<Overlay> {
    void OnOverlay() override {
      world().GetSystem<RenderSystem>()->DrawTexture({280, 230}, {360, 290}, nullptr, Color{1, 1, 0, 1});
    }
  };
  world.reset();
  display.reset();  // one context at a time: the old one's end would leave none current
  display =
      std::make_unique<platform::Display>(platform::DisplayOptions{.width = 640, .height = 576, .headless = true});
  std::vector<uint8_t> frames[2];
  for (const bool antialias : {false, true}) {
    Fresh();
    camera->antialiasing = antialias;
    const SpritePtr square = Solid(255, 255, 255);
    for (const float x : {-1.0f, -0.5f}) {
      Object& m = world->CreateObject("mask");
      m.transform().localPosition = {x, 0.5f, 0};
      m.transform().localScale = Vec3(3);
      m.Add<SpriteMask>().sprite = square;
    }
    Square(Gradient(), {0, 0, 0}, 6).maskInteraction = MaskInteraction::VisibleInsideMask;
    Square(Gradient(), {2.5f, -1.5f, 0}, 2.5f).sortingOrder = 1;
    world->CreateObject("overlay").Add<Overlay>();
    At(0, 0);
    frames[antialias] = pixels;
  }
  const Comparison compared = Compare(frames);
  EXPECT_GT(compared.shown, 60000u) << "the masked picture, the plain one and the overlay show";
  EXPECT_EQ(compared.differ, 0u);
}

TEST_F(RenderTest, ScreenSpaceOverlayDrawsAfterTheSceneInPixels) {
  struct Overlay : Behaviour<Overlay> {
    void OnOverlay() override {
      // Order -100 is still above every world item.
      world().GetSystem<RenderSystem>()->DrawTexture({0, 0}, {8, 8}, nullptr, Color{1, 1, 0, 1}, -100);
    }
  };
  Square(Solid(255, 0, 0), {0, 0, 0}, 100).sortingOrder = 1000;
  world->CreateObject("overlay").Add<Overlay>();
  At(0, 0);
  EXPECT_EQ(pixels[0], 255);
  EXPECT_EQ(pixels[1], 255);  // yellow in the bottom-left corner
  const Rgba centre = At(0, 0);
  EXPECT_EQ(centre, (Rgba{255, 0, 0, 255}));
}

}  // namespace

namespace {

// A picture file written here, read back through the decoder and the resource cache, drawn: WebP
// (decoded by libwebp into bottom-first rows) and PNG (through SDL2_image, turned upright here).
TEST_F(RenderTest, PictureFromFileIsDrawnUprightWithItsPivot) {
  const auto root = std::filesystem::temp_directory_path() / ("kivro-render-pictures-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "pictures");
  // 2 x 2 pixels, bottom row first: red, green above blue, white.
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  ASSERT_TRUE(platform::WritePng((root / "pictures/quad.webp").string(), 2, 2, rgba));
  std::ofstream(root / "pictures/quad.json") << R"({"size":[4,4],"pivot":[0,0],"ppu":0.5,"pixels":[2,2]})";
  // The same pixels as a lossless WebP, whose rows are stored top first.
  std::vector<uint8_t> topFirst(rgba.begin() + 8, rgba.end());
  topFirst.insert(topFirst.end(), rgba.begin(), rgba.begin() + 8);
  uint8_t* encoded = nullptr;
  const size_t bytes = WebPEncodeLosslessRGBA(topFirst.data(), 2, 2, 8, &encoded);
  ASSERT_GT(bytes, 0u);
  std::ofstream(root / "pictures/lossless.webp", std::ios::binary)
      .write(reinterpret_cast<const char*>(encoded), static_cast<std::streamsize>(bytes));
  WebPFree(encoded);
  std::filesystem::copy_file(root / "pictures/quad.json", root / "pictures/lossless.json");
  const auto contentRoot = Resources::Root();
  Resources::Reset();
  Resources::SetRoot(root);
  Resources::SetDecoder(std::make_shared<platform::SdlImageDecoder>());
  Object& o = world->CreateObject("picture");
  auto& r = o.Add<SpriteRenderer>();
  for (const char* name : {"pictures/lossless", "pictures/quad"}) {
    SCOPED_TRACE(name);
    r.sprite = Resources::LoadSprite(name);
    EXPECT_EQ(At(0.5f, 0.5f), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(3.5f, 0.5f), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(At(0.5f, 3.5f), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(At(3.5f, 3.5f), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(At(-0.5f, 0.5f), (Rgba{0, 0, 0, 255}));
  }

  // A new device gets the picture again, decoded anew.
  SpritePtr kept = r.sprite;
  world.reset();
  display.reset();
  display =
      std::make_unique<platform::Display>(platform::DisplayOptions{.width = kSize, .height = kSize, .headless = true});
  Fresh();
  world->CreateObject("again").Add<SpriteRenderer>().sprite = kept;
  EXPECT_EQ(At(3.5f, 0.5f), (Rgba{0, 255, 0, 255}));
  world.reset();
  Resources::Reset();
  Resources::SetRoot(contentRoot);
  std::filesystem::remove_all(root);
}

}  // namespace
