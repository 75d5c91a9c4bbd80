// Which tiles a frame draws again: where items changed, appeared or went, and the whole screen when
// the camera, the screen or the clear colour changed; multisampled tiles only where an edge needs it.
#include "engine/damage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 160;
constexpr int kTile = FrameDamage::kTilePixels;

// Pixels straight to the screen: a world unit is a pixel, origin bottom left.
const Mat4 kPixels = glm::ortho(0.0f, static_cast<float>(kWidth), 0.0f, static_cast<float>(kHeight));

struct Quad {
  uint64_t serial;
  Vec2 low, high;  // pixels
  Texture* texture = nullptr;
  float turn = 0;  // degrees about the middle
  bool mask = false;
  float alpha = 1;
  Vec4 uv{0, 0, 1, 1};  // the part of the texture shown: u0, v0, u1, v1
  bool grey = false;
};

DrawList ListOf(const std::vector<Quad>& quads) {
  DrawList list;
  for (const Quad& q : quads) {
    DrawKey key;
    key.serial = q.serial;
    key.texture = q.texture;
    key.writesMask = q.mask;
    key.greyscale = q.grey;
    const Vec2 mid = 0.5f * (q.low + q.high), half = 0.5f * (q.high - q.low);
    const Mat4 turn = glm::rotate(Mat4(1.0f), glm::radians(q.turn), Vec3(0, 0, 1));
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) {
      v[i].position = Vec3(mid, 0) + Vec3(turn * Vec4(corners[i] * half, 0, 1));
      const Vec2 at = (corners[i] + Vec2(1)) * 0.5f;
      v[i].uv = Vec2(q.uv.x, q.uv.y) + at * Vec2(q.uv.z - q.uv.x, q.uv.w - q.uv.y);
      v[i].color = Color{1, 1, 1, q.alpha};
    }
    list.Quad(key, v);
  }
  list.Sort();
  return list;
}

// Every pixel that the regions draw, and of those the multisampled ones.
struct Drawn {
  std::vector<uint8_t> at = std::vector<uint8_t>(kWidth * kHeight, 0);
  std::vector<uint8_t> multisampled = std::vector<uint8_t>(kWidth * kHeight, 0);
  explicit Drawn(const Redraw& redraw) {
    for (const Region& r : redraw.regions)
      for (int y = r.rect.y0; y < r.rect.y1; ++y)
        for (int x = r.rect.x0; x < r.rect.x1; ++x) {
          EXPECT_EQ(at[y * kWidth + x], 0) << "regions overlap at " << x << "," << y;
          at[y * kWidth + x] = 1;
          multisampled[y * kWidth + x] = r.multisampled ? 1 : 0;
        }
  }
  bool Covers(PixelRect r) const {
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x)
        if (!at[y * kWidth + x]) return false;
    return true;
  }
  int Count() const {
    int n = 0;
    for (uint8_t a : at) n += a;
    return n;
  }
};

std::shared_ptr<Texture> OnDevice() {
  auto t = std::make_shared<Texture>(2, 2, std::vector<uint8_t>(16, 255), false);
  t->deviceId = 7;
  return t;
}

TEST(FrameDamage, DrawsAgainOnlyWhereItemsChangedAppearedOrWent) {
  const auto picture = OnDevice();
  Texture* p = picture.get();
  const std::vector<Quad> before = {
      {1, {0, 0}, {320, 160}, p}, {2, {40, 40}, {60, 60}, p}, {3, {200, 90}, {230, 120}, p}};
  struct Case {
    const char* what;
    std::vector<Quad> after;
    std::vector<PixelRect> drawn;  // must be drawn again
    int mostPixels;                // at most this many, in whole tiles round them
  };
  const Case cases[] = {
      {"nothing changed", before, {}, 0},
      {"one item moved: where it was and where it is",
       {before[0], {2, {100, 40}, {120, 60}, p}, before[2]},
       {{40, 40, 60, 60}, {100, 40, 120, 60}},
       2 * 9 * kTile * kTile},
      {"one item went", {before[0], before[1]}, {{200, 90, 230, 120}}, 9 * kTile * kTile},
      {"one item came",
       {before[0], before[1], before[2], {4, {10, 120}, {20, 130}, p}},
       {{10, 120, 20, 130}},
       9 * kTile * kTile},
      {"one item turned in place",
       {before[0], before[1], {3, {200, 90}, {230, 120}, p, 10}},
       {{200, 90, 230, 120}},
       16 * kTile * kTile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameDamage damage;
    const DrawList first = ListOf(before);
    EXPECT_TRUE(damage.Update(first, kPixels, kWidth, kHeight, {0, 0, 0, 1}, false).whole);
    const DrawList next = ListOf(c.after);
    const Redraw redraw = damage.Update(next, kPixels, kWidth, kHeight, {0, 0, 0, 1}, false);
    EXPECT_FALSE(redraw.whole);
    const Drawn drawn(redraw);
    for (const PixelRect& r : c.drawn) EXPECT_TRUE(drawn.Covers(r)) << r.x0 << "," << r.y0;
    EXPECT_LE(drawn.Count(), c.mostPixels);
    EXPECT_EQ(redraw.Nothing(), c.drawn.empty());
  }
}

TEST(FrameDamage, APictureThatChangesOrArrivesIsDrawnAgain) {
  const auto picture = OnDevice();
  const DrawList list = ListOf({{1, {40, 40}, {60, 60}, picture.get()}});
  FrameDamage damage;
  damage.Update(list, kPixels, kWidth, kHeight, {0, 0, 0, 1}, false);
  EXPECT_TRUE(damage.Update(list, kPixels, kWidth, kHeight, {0, 0, 0, 1}, false).Nothing());
  picture->SetPixels(std::vector<uint8_t>(16, 128), 2, 2);
  EXPECT_TRUE(Drawn(damage.Update(list, kPixels, kWidth, kHeight, {0, 0, 0, 1}, false)).Covers({40, 40, 60, 60}));
  picture->deviceId = 0;  // not on the device: drawn as nothing
  EXPECT_TRUE(Drawn(damage.Update(list, kPixels, kWidth, kHeight, {0, 0, 0, 1}, false)).Covers({40, 40, 60, 60}));
  picture->deviceId = 8;
  EXPECT_TRUE(Drawn(damage.Update(list, kPixels, kWidth, kHeight, {0, 0, 0, 1}, false)).Covers({40, 40, 60, 60}));
  EXPECT_TRUE(damage.Update(list, kPixels, kWidth, kHeight, {0, 0, 0, 1}, false).Nothing());
}

TEST(FrameDamage, ACameraScreenOrClearColourChangeDrawsTheWhole) {
  const auto picture = OnDevice();
  const DrawList list = ListOf({{1, {40, 40}, {60, 60}, picture.get()}});
  struct Case {
    const char* what;
    Mat4 viewProjection;
    int width, height;
    Color clear;
    bool antialias;
  };
  const Case cases[] = {
      {"the camera moved", glm::translate(kPixels, Vec3(1, 0, 0)), kWidth, kHeight, {0, 0, 0, 1}, false},
      {"the screen grew", kPixels, kWidth + 10, kHeight, {0, 0, 0, 1}, false},
      {"another clear colour", kPixels, kWidth, kHeight, {1, 0, 0, 1}, false},
      {"antialiasing on", kPixels, kWidth, kHeight, {0, 0, 0, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameDamage damage;
    damage.Update(list, kPixels, kWidth, kHeight, {0, 0, 0, 1}, false);
    const Redraw redraw = damage.Update(list, c.viewProjection, c.width, c.height, c.clear, c.antialias);
    EXPECT_TRUE(redraw.whole);
    int64_t area = 0;
    for (const Region& r : redraw.regions) area += r.rect.Area();
    EXPECT_EQ(area, static_cast<int64_t>(c.width) * c.height);
  }
  FrameDamage damage;
  damage.Update(list, kPixels, kWidth, kHeight, {0, 0, 0, 1}, false);
  damage.Invalidate();
  EXPECT_TRUE(damage.Update(list, kPixels, kWidth, kHeight, {0, 0, 0, 1}, false).whole);
}

TEST(FrameDamage, OnlyTilesThatAMaskOrATurnedHardEdgeReachesAreMultisampled) {
  const auto hard = OnDevice();  // opaque to its edge
  auto soft = std::make_shared<Texture>(4, 4, std::vector<uint8_t>(64, 0), false);
  {
    std::vector<std::vector<uint8_t>> levels{std::vector<uint8_t>(64, 0)};
    soft->SetLevels(std::move(levels), 4, 4);
    soft->Uploaded();  // a clear ring round it
    soft->deviceId = 9;
  }
  ASSERT_TRUE(soft->clearEdges());
  ASSERT_FALSE(hard->clearEdges());
  struct Case {
    const char* what;
    Quad quad;
    bool multisampled;
    uint8_t soft;  // its sides drawn with soft edges instead
  };
  constexpr uint8_t kAllSides = 0b1111;
  const Case cases[] = {
      {"an upright hard edge", {2, {100, 50}, {140, 90}, hard.get()}, false, 0},
      {"a hard edge turned a right angle", {2, {100, 50}, {140, 90}, hard.get(), 90}, false, 0},
      {"a turned hard edge along the texture's sides", {2, {100, 50}, {140, 90}, hard.get(), 20}, false, kAllSides},
      {"a turned picture with clear edges", {2, {100, 50}, {140, 90}, soft.get(), 20}, false, 0},
      {"a mask", {2, {100, 50}, {140, 90}, hard.get(), 0, true}, true, 0},
      {"a turned plain colour", {2, {100, 50}, {140, 90}, nullptr, 20}, false, kAllSides},
      // Filtering would read texels beyond a side that cuts through the texture, and the grey
      // program has no soft edges.
      {"a turned part of a picture",
       {2, {100, 50}, {140, 90}, hard.get(), 20, false, 1, {0.25f, 0.25f, 0.75f, 0.75f}},
       true,
       0},
      {"a turned grey picture", {2, {100, 50}, {140, 90}, hard.get(), 20, false, 1, {0, 0, 1, 1}, true}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameDamage damage;
    const Quad ground{1, {0, 0}, {320, 160}, hard.get()};
    const Drawn whole(damage.Update(ListOf({ground, c.quad}), kPixels, kWidth, kHeight, {0, 0, 0, 1}, true));
    EXPECT_EQ(whole.Count(), kWidth * kHeight);
    EXPECT_EQ(whole.multisampled[70 * kWidth + 120], c.multisampled ? 1 : 0);
    ASSERT_EQ(damage.softSides().size(), 2u);
    EXPECT_EQ(damage.softSides()[1], c.soft);
    EXPECT_EQ(whole.multisampled[5 * kWidth + 5], 0) << "far from the edge";
    // Gone: its tiles are drawn again, now of the plain kind.
    const Drawn after(damage.Update(ListOf({ground}), kPixels, kWidth, kHeight, {0, 0, 0, 1}, true));
    EXPECT_TRUE(after.Covers({100, 50, 140, 90}));
    EXPECT_EQ(after.multisampled[70 * kWidth + 120], 0);
  }
}

}  // namespace

namespace {

// The kind of region that draws pixel (x, y); nullopt where none does.
std::optional<Region> RegionAt(const Redraw& redraw, int x, int y) {
  for (const Region& r : redraw.regions)
    if (x >= r.rect.x0 && x < r.rect.x1 && y >= r.rect.y0 && y < r.rect.y1) return r;
  return std::nullopt;
}

}  // namespace

TEST(FrameDamage, WhatHasSettledUnderAMovingItemComesFromTheBaseUntilItChanges) {
  const auto picture = OnDevice();
  Texture* p = picture.get();
  // A backdrop, a still card on it, and a ball that moves to and fro over the card.
  const auto frame = [p](float ball, float card) {
    return ListOf(
        {{1, {0, 0}, {320, 160}, p}, {2, {card, 40}, {card + 100, 120}, p}, {3, {ball, 60}, {ball + 20, 80}, p}});
  };
  FrameDamage damage;
  const Color clear{0, 0, 0, 1};
  std::optional<Region> atBall;
  for (uint32_t i = 0; i <= FrameDamage::kSettledFrames + 1; ++i) {
    const Redraw redraw = damage.Update(frame(80 + 2.0f * (i % 2), 60), kPixels, kWidth, kHeight, clear, false);
    atBall = RegionAt(redraw, 85, 70);
  }
  // The backdrop and the card have settled: the base holds them, the ball is drawn over it.
  ASSERT_TRUE(atBall);
  EXPECT_EQ(atBall->from, 2u);
  EXPECT_FALSE(atBall->rebuild);
  // The card changes: that frame draws the ball's tiles from the first item on and makes the base
  // anew, for the frames after it to start from once the card has settled again.
  Redraw redraw = damage.Update(frame(80, 64), kPixels, kWidth, kHeight, clear, false);
  atBall = RegionAt(redraw, 85, 70);
  ASSERT_TRUE(atBall);
  EXPECT_TRUE(atBall->from == 0 || atBall->from == 1) << atBall->from;  // the card is not settled now
  if (atBall->from > 0) EXPECT_TRUE(atBall->rebuild);
  for (uint32_t i = 0; i <= FrameDamage::kSettledFrames + 1; ++i)
    redraw = damage.Update(frame(80 + 2.0f * (i % 2), 64), kPixels, kWidth, kHeight, clear, false);
  atBall = RegionAt(redraw, 85, 70);
  ASSERT_TRUE(atBall);
  EXPECT_EQ(atBall->from, 2u);
  // Drawn whole, everything starts from the first item.
  for (const Region& r : damage.Whole().regions) EXPECT_EQ(r.from, 0u);
}

TEST(FrameDamage, AFrameThatChangesAllOfTheScreenIsDrawnWholeAndLeavesTheBaseAsItIs) {
  const auto picture = OnDevice();
  Texture* p = picture.get();
  // A backdrop and a still card with a ball moving over it; then a veil over all of the screen.
  const auto frame = [p](float ball, bool veiled) {
    std::vector<Quad> quads{
        {1, {0, 0}, {320, 160}, p}, {2, {60, 40}, {160, 120}, p}, {3, {ball, 60}, {ball + 20, 80}, p}};
    if (veiled) quads.push_back({4, {0, 0}, {320, 160}, p, 0, false, 0.5f});
    return ListOf(quads);
  };
  FrameDamage damage;
  const Color clear{0, 0, 0, 1};
  for (uint32_t i = 0; i <= FrameDamage::kSettledFrames + 1; ++i)
    damage.Update(frame(80 + 2.0f * (i % 2), false), kPixels, kWidth, kHeight, clear, false);
  // Every tile changes: drawn from the first item on, as one piece, not in as many pieces as the
  // base has splits; the base is not made anew.
  const Redraw veiled = damage.Update(frame(80, true), kPixels, kWidth, kHeight, clear, false);
  EXPECT_TRUE(veiled.whole);
  ASSERT_EQ(veiled.regions.size(), 1u);
  EXPECT_EQ(veiled.regions[0].from, 0u);
  EXPECT_FALSE(veiled.regions[0].rebuild);
  // The base still holds the backdrop and the card: the next frame starts from it where the ball moves.
  const std::optional<Region> atBall =
      RegionAt(damage.Update(frame(82, true), kPixels, kWidth, kHeight, clear, false), 85, 70);
  ASSERT_TRUE(atBall);
  EXPECT_EQ(atBall->from, 2u);
  EXPECT_FALSE(atBall->rebuild);
}

TEST(FrameDamage, ATurnedQuadIsMultisampledAlongItsHardEdgesOnly) {
  // Clear along its top and bottom, opaque to its left and right sides, as a wagon whose couplings
  // reach the sides of its picture. Shown whole, it takes soft edges at the sides; shown but for a
  // strip on the right, whose side then cuts through the texture, it is multisampled along them.
  auto wagon = std::make_shared<Texture>(4, 4, std::vector<uint8_t>(64, 0), false);
  std::vector<uint8_t> px(64, 255);
  for (int x = 0; x < 4; ++x) px[x * 4 + 3] = px[(12 + x) * 4 + 3] = 0;
  std::vector<std::vector<uint8_t>> levels{px};
  wagon->SetLevels(std::move(levels), 4, 4);
  wagon->Uploaded();
  wagon->deviceId = 9;
  ASSERT_EQ(wagon->clearSides(), Texture::kBottom | Texture::kTop);
  FrameDamage damage;
  const Quad ground{1, {0, 0}, {320, 160}, nullptr};
  const Quad whole{2, {32, 16}, {288, 144}, wagon.get(), 5};
  const Drawn soft(damage.Update(ListOf({ground, whole}), kPixels, kWidth, kHeight, {0, 0, 0, 1}, true));
  EXPECT_EQ(soft.multisampled, std::vector<uint8_t>(kWidth * kHeight, 0));
  EXPECT_EQ(damage.softSides().back(), 0b1010) << "the right side and the left";
  const Quad turned{2, {32, 16}, {288, 144}, wagon.get(), 5, false, 1, {0, 0, 0.9f, 1}};
  const Drawn drawn(damage.Update(ListOf({ground, turned}), kPixels, kWidth, kHeight, {0, 0, 0, 1}, true));
  EXPECT_EQ(drawn.multisampled[80 * kWidth + 36], 1) << "the left edge";
  EXPECT_EQ(drawn.multisampled[80 * kWidth + 284], 1) << "the right edge";
  EXPECT_EQ(drawn.multisampled[80 * kWidth + 160], 0) << "inside, far from the edges";
  EXPECT_EQ(drawn.multisampled[150 * kWidth + 160], 0) << "along the clear top";
}

TEST(FrameDamage, ATurnedQuadDamagesTheTilesItReachesNotAllOfItsBounds) {
  // A square turned half a right angle, moved a pixel: the tiles round its corners are not drawn
  // again, every pixel it covered or covers is.
  const auto hard = OnDevice();
  const auto at = [&](float x) { return ListOf({{1, {x, 40}, {x + 80, 120}, hard.get(), 45}}); };
  FrameDamage damage;
  damage.Update(at(100), kPixels, kWidth, kHeight, {0, 0, 0, 1}, false);
  const Drawn drawn(damage.Update(at(101), kPixels, kWidth, kHeight, {0, 0, 0, 1}, false));
  int inside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Inside either square: within 40 * sqrt(2) of its middle, along both diagonals.
      const float dy = static_cast<float>(y) + 0.5f - 80;
      bool covered = false;
      for (const float middle : {140.0f, 141.0f}) {
        const float dx = static_cast<float>(x) + 0.5f - middle;
        covered = covered || std::abs(dx) + std::abs(dy) <= 40 * std::sqrt(2.0f);
      }
      if (!covered) continue;
      ++inside;
      EXPECT_TRUE(drawn.at[y * kWidth + x]) << x << "," << y;
    }
  EXPECT_GT(inside, 6000);
  EXPECT_FALSE(drawn.Covers({84, 24, 100, 40})) << "beside its bottom corner";
  EXPECT_LT(drawn.Count(), 14000) << "the tiles of its bounds hold 16,384 pixels";
}

TEST(FrameDamage, AnItemCountsOnlyWhereItCanDraw) {
  // A picture clear but for its top right quarter, and a colour that has faded out.
  std::vector<uint8_t> px(8 * 8 * 4, 0);
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) px[(y * 8 + x) * 4 + 3] = 255;
  auto corner = std::make_shared<Texture>(8, 8, std::vector<uint8_t>(px), false);
  std::vector<std::vector<uint8_t>> levels{px};
  corner->SetLevels(std::move(levels), 8, 8);
  corner->Uploaded();
  corner->deviceId = 9;
  const auto moved = [&](float x, float alpha) {
    return ListOf({{1, {x, 32}, {x + 128, 160}, corner.get(), 0, false, alpha}});
  };
  FrameDamage damage;
  damage.Update(moved(0, 1), kPixels, kWidth, kHeight, {0, 0, 0, 1}, false);
  const Drawn drawn(damage.Update(moved(16, 1), kPixels, kWidth, kHeight, {0, 0, 0, 1}, false));
  EXPECT_TRUE(drawn.Covers({64, 96, 144, 160})) << "the opaque quarter, before and after";
  EXPECT_FALSE(drawn.Covers({8, 40, 40, 80})) << "the clear part of the picture";
  // Faded out, it changes nothing where it moves.
  damage.Update(moved(16, 0), kPixels, kWidth, kHeight, {0, 0, 0, 1}, false);
  EXPECT_TRUE(damage.Update(moved(40, 0), kPixels, kWidth, kHeight, {0, 0, 0, 1}, false).Nothing());
}
