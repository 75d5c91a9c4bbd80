/*
 * Cuts pictures into jigsaw pieces and checks the result from three sides. One test bakes through
 * the content folder, reads pieces and sidecars back and lays them over the source picture.
 * Another calls CutJigsaw in memory to look at the shapes of the cuts. The last runs the bake
 * program as a child process, because exit status and printed message are what it checks.
 */
#include "jigsaw.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "process.h"

namespace bake {
namespace {

using JigsawTest = testing::ContentFolder;

// A 3 x 2 unit picture with soft edges, so that pieces share partly covered pixels too.
constexpr const char* kPicture = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 200">
  <rect x="4" y="4" width="292" height="192" rx="30" fill="#4cc15a"/>
  <circle cx="150" cy="100" r="70" fill="#ffd23c" opacity="0.7"/></svg>)";

// Puts the baked pieces back at their homes and compares alpha sums with the picture's.
TEST_F(JigsawTest, BakedPiecesTileThePictureWithoutGapOrOverlap) {
  Write("pictures/puzzle/field.svg", kPicture);
  Write("jigsaw/field.json", R"({"picture": "pictures/puzzle/field", "cols": 4, "rows": 3, "seed": 5})");
  BakeJigsaw(context_, "jigsaw/field.json");
  const Image picture = DrawPicture(context_, "pictures/puzzle/field").image;

  // Ints rather than bytes, so that an overlap shows as a sum above 255 instead of wrapping round.
  std::vector<int> sum(static_cast<size_t>(picture.width) * picture.height, 0);
  const auto whole = Sidecar("pictures/jigsaw/field");
  ASSERT_EQ(whole["pieces"], 12);
  for (int i = 0; i < 12; ++i) {
    const std::string piece = "pictures/jigsaw/field/" + std::to_string(i);
    const auto sidecar = Sidecar(piece);
    // Pieces are numbered along the rows: with 4 columns, piece 7 is column 3, row 1.
    EXPECT_EQ(sidecar["cell"], nlohmann::json({i % 4, i / 4}));
    EXPECT_EQ(Sidecar("pictures/jigsaw/field/outline-" + std::to_string(i))["home"], sidecar["home"]);
    const Image image = Baked(piece);
    const double ppu = sidecar["ppu"];
    // A home is the piece's centre in units from the picture's centre, with y upwards, hence the
    // minus sign for `top`. In a picture 384 pixels wide at 128 pixels a unit, a piece 96 wide
    // with home x -1.125 starts at 192 - 144 - 48 = 0.
    const double left = picture.width / 2.0 + sidecar["home"][0].get<double>() * ppu - image.width / 2.0;
    const double top = picture.height / 2.0 - sidecar["home"][1].get<double>() * ppu - image.height / 2.0;
    // A fractional corner would put the piece between pixels, and the rounding below would hide
    // it.
    ASSERT_NEAR(left, std::round(left), 1e-6) << piece;
    ASSERT_NEAR(top, std::round(top), 1e-6) << piece;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        sum[static_cast<size_t>(y + std::lround(top)) * picture.width + x + std::lround(left)] += image.At(x, y)[3];
      }
    }
  }
  // The match is exact: a gap leaves a sum too low and an overlap one too high, in soft edges too.
  // Counting first gives one failure instead of thousands.
  int wrong = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x)
      wrong += sum[static_cast<size_t>(y) * picture.width + x] != picture.At(x, y)[3];
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Jigsaw, NeighboursInterlockAndDifferentSeedsCutDifferently) {
  Image picture(400, 400);
  for (size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  const auto a = CutJigsaw(picture, {.picture = "", .cols = 2, .rows = 2, .seed = 1}, 128);
  const auto b = CutJigsaw(picture, {.picture = "", .cols = 2, .rows = 2, .seed = 2}, 128);
  ASSERT_EQ(a.size(), 4U);
  // A knob reaches over the cell line: each inner edge makes one piece larger than its cell.
  int grown = 0;
  for (const auto& piece : a) {
    // Two columns over 400 pixels put the cell line at 200. A knob pointing right pushes a left
    // piece past 208; one pointing left starts a right piece before 192.
    grown += piece.x + piece.image.width > 200 + 8 && piece.col == 0;
    grown += piece.x < 200 - 8 && piece.col == 1;
  }
  EXPECT_GE(grown, 1);
  bool differ = false;
  for (size_t i = 0; i < a.size(); ++i) differ |= a[i].image.rgba != b[i].image.rgba;
  EXPECT_TRUE(differ);
}

}  // namespace
}  // namespace bake

namespace bake {
namespace {

TEST_F(JigsawTest, AMissingPictureOrBadGridStopsTheBakeWithTheJigsawsName) {
  // The second case names a missing picture as well, yet expects the grid message, so the grid has
  // to be checked before the picture is looked up.
  for (const auto& [text, message] :
       {std::pair{R"({"picture": "pictures/puzzle/none", "cols": 2, "rows": 2})", "no such picture"},
        std::pair{R"({"picture": "pictures/puzzle/none", "cols": 0, "rows": 2})", "cols and rows"},
        std::pair{R"({"cols": 2, "rows": 2})", "picture"}}) {
    Write("jigsaw/bad.json", text);
    const auto result = RunCapture({KIVRO_BAKE_PROGRAM, "--content", context_.content.string(), "--out",
                                    context_.out.string(), "jigsaw", "jigsaw/bad.json"});
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.output.find((context_.content / "jigsaw/bad.json").string()), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(message), std::string::npos) << result.output;
  }
}

}  // namespace
}  // namespace bake
