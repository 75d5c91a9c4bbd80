/*
 * Bakes SVG sources and compares the WebP images and JSON sidecars with figures worked out from
 * the viewBox. A hundred viewBox units make one world unit, which becomes 128 pixels, or 80 for
 * the backdrop. Good sources go through BakePicture in this process and are read back with the
 * fixture's helpers. Bad ones go to the bake program as a child process, so that its exit status
 * and message can be checked.
 */
#include "picture.h"

#include <gtest/gtest.h>

#include "error.h"
#include "fixture.h"
#include "process.h"

namespace bake {
namespace {

using testing::ContentFolder;
using PictureTest = ContentFolder;

// A 2 x 1.5 unit card: a coloured left half from the variant, a Noto apple in the right half.
constexpr const char* kCard = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 150" data-pivot="0.25 0">
  <rect width="100" height="150" fill="{{colour}}"/>
  <use href="noto:{{picture}}" x="100" y="25" width="100" height="100"/>
</svg>)";

// Each key of the variants file fills the placeholders of the card and bakes to the card's name, a
// dash and the key.
TEST_F(PictureTest, VariantWithNotoPictureBakesToItsSizeAndSidecar) {
  Write("pictures/cards/card.svg", kCard);
  Write(
      "pictures/cards/card.variants.json",
      R"({"red": {"colour": "#f0483e", "picture": "red-apple"}, "blue": {"colour": "#2f8fef", "picture": "red-apple"}})");
  BakePicture(context_, "pictures/cards/card.svg");

  for (const auto& [name, rgb] : {std::pair{"red", std::array{0xf0, 0x48, 0x3e}}, {"blue", {0x2f, 0x8f, 0xef}}}) {
    SCOPED_TRACE(name);
    const std::string baked = std::string("pictures/cards/card-") + name;
    const auto sidecar = Sidecar(baked);
    EXPECT_EQ(sidecar["size"], nlohmann::json({2.0, 1.5}));
    EXPECT_EQ(sidecar["pivot"], nlohmann::json({0.25, 0.0}));
    EXPECT_EQ(sidecar["ppu"], 128);
    // 200 x 150 viewBox units are 2 x 1.5 units, and at 128 pixels a unit 256 x 192 pixels.
    EXPECT_EQ(sidecar["pixels"], nlohmann::json({256, 192}));

    const Image image = Baked(baked);
    ASSERT_EQ(image.width, 256);
    ASSERT_EQ(image.height, 192);
    // The coloured rectangle covers pixels 0 to 128 across, so this is its centre.
    const uint8_t* left = image.At(64, 96);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(left[c], rgb[c], 6);
    EXPECT_EQ(left[3], 255);
    // The apple fills the middle of its box and leaves the box's corner clear.
    EXPECT_EQ(image.At(192, 110)[3], 255);
    // The apple's box runs from 128 to 256 across and 32 to 160 down; this point is a little below
    // its centre. A high red value tells the apple from a dark or empty fill.
    EXPECT_GT(image.At(192, 110)[0], 150);
    EXPECT_EQ(image.At(254, 2)[3], 0);
  }
  // The card with its placeholders unfilled must not be baked as a picture of its own.
  EXPECT_FALSE(std::filesystem::exists(context_.out / "pictures/cards/card.webp"));
}

TEST_F(PictureTest, BackdropsBakeAtEightyPixelsAUnit) {
  Write("pictures/backdrops/sky.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 3400 1800">
    <rect width="3400" height="1800" fill="#7fd0fb"/></svg>)");
  BakePicture(context_, "pictures/backdrops/sky.svg");
  const auto sidecar = Sidecar("pictures/backdrops/sky");
  EXPECT_EQ(sidecar["ppu"], 80);
  // 34 units at 80 pixels are 2720; at 128 the picture would be 4352 pixels wide.
  EXPECT_EQ(sidecar["pixels"], nlohmann::json({2720, 1440}));
  EXPECT_EQ(sidecar["size"], nlohmann::json({34.0, 18.0}));
}

TEST_F(PictureTest, StickerGrowsByItsRimAndKeepsThePivotOnTheSameSpot) {
  Write("pictures/items/ball.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200"
    data-pivot="0.5 0.2" data-extra="sticker silhouette blur"><circle cx="100" cy="100" r="90" fill="#4cc15a"/></svg>)");
  BakePicture(context_, "pictures/items/ball.svg");
  const auto plain = Sidecar("pictures/items/ball");
  const auto sticker = Sidecar("pictures/items/ball.sticker");
  // The ball's picture is 2 units wide and the pad lies on both sides. The floor of 0.08 units is
  // 10.24 pixels, just more than the 10 pixel rim.
  const double pad_units = (sticker["size"][0].get<double>() - 2.0) / 2;
  EXPECT_GT(pad_units, 0.08);
  // The pivot stays on the picture's own point: its distance from the bottom edge grows by the pad.
  const double pivot_y_units = sticker["pivot"][1].get<double>() * sticker["size"][1].get<double>();
  // The pivot is a fraction of the height, so it has to change when the picture grows. With a pad
  // of 0.1 the point is 0.4 + 0.1 units up in a height of 2.2, a fraction of about 0.227.
  EXPECT_NEAR(pivot_y_units, 0.2 * 2.0 + pad_units, 1e-9);
  EXPECT_EQ(Sidecar("pictures/items/ball.silhouette")["pixels"], plain["pixels"]);

  const Image image = Baked("pictures/items/ball.sticker");
  // Without its pad the ball's picture is 256 pixels wide.
  const int pad = (image.width - 256) / 2;
  const int cx = image.width / 2;
  // Inside: the ball. Just outside its edge (5 px of a 10 px rim): opaque white. Far out: clear.
  EXPECT_GT(image.At(cx, pad + 128)[1], 150);
  EXPECT_LT(image.At(cx, pad + 128)[0], 120);
  // The radius of 90 viewBox units is 115.2 pixels, so 115 above the centre is the ball's top edge
  // and 5 more the middle of the rim. Red and blue are tested because both are low in the ball's
  // green.
  const uint8_t* rim = image.At(cx, pad + 128 - 115 - 5);
  EXPECT_EQ(rim[3], 255);
  EXPECT_GT(rim[0], 245);
  EXPECT_GT(rim[2], 245);
  EXPECT_EQ(image.At(1, 1)[3], 0);
  // The shadow falls below: more shade just under the rim at the bottom than above it at the top.
  const int below = image.At(cx, pad + 128 + 115 + 14)[3];
  // 14 pixels from the ball's edge is 4 beyond the rim, where only shade is left to measure.
  const int above = image.At(cx, pad + 128 - 115 - 14)[3];
  EXPECT_GT(below, above + 10);

  const Image silhouette = Baked("pictures/items/ball.silhouette");
  const uint8_t* s = silhouette.At(128, 128);
  EXPECT_NEAR(s[3], 0.35 * 255, 2);
  // The ball's own red is 0x4c, outside this tolerance, so the silhouette must have been
  // recoloured and not just faded.
  EXPECT_NEAR(s[0], 0x3b, 6);
}

// `what` names the test case, and `message` is a part of the output that the failed bake must
// print.
struct BadSource {
  const char* what;
  const char* rel;
  const char* text;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadSource. Without it a failure would print the struct's raw bytes.
void PrintTo(const BadSource& bad, std::ostream* os) { *os << bad.what; }

// ContentFolder is already a ::testing::Test, so the parameter comes from the interface class;
// TestWithParam would bring in a second Test base. The leading colons are needed because
// bake::testing hides the outer namespace here.
class BadSourceTest : public ContentFolder, public ::testing::WithParamInterface<BadSource> {};

TEST_P(BadSourceTest, StopsTheBakeWithTheFileName) {
  const BadSource& bad = GetParam();
  Write(bad.rel, bad.text);
  const auto result = RunCapture({KIVRO_BAKE_PROGRAM, "--content", context_.content.string(), "--out",
                                  context_.out.string(), "--noto", context_.noto.string(), "picture", bad.rel});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.output.find((context_.content / bad.rel).string()), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(bad.message), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BadSourceTest,
    ::testing::Values(
        BadSource{"not XML", "pictures/a/broken.svg", "<svg viewBox=\"0 0 100 100\"><rect", "bad SVG"},
        BadSource{
            "unknown Noto name", "pictures/a/nosuch.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><use href="noto:no-such-thing"/></svg>)",
            "unknown Noto picture 'no-such-thing'"},
        BadSource{"parameter without a value", "pictures/a/param.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect fill="{{colour}}"/></svg>)",
                  "{{colour}}"},
        BadSource{"no viewBox", "pictures/a/nobox.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)", "viewBox"},
        BadSource{"unknown extra", "pictures/a/extra.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" data-extra="sparkle"/>)",
                  "unknown extra 'sparkle'"}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names: "not XML" becomes
      // "not_XML". The names must also differ from one another.
      std::string name = info.param.what;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST(Parameters, ExpandsEveryUseAndRejectsUnclosedOnes) {
  EXPECT_EQ(ExpandParameters("a{{x}}b{{ x }}c", {{"x", "1"}}, "f.svg"), "a1b1c");
  EXPECT_THROW(ExpandParameters("a{{x", {{"x", "1"}}, "f.svg"), BakeError);
}

}  // namespace
}  // namespace bake
