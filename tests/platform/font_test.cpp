// The house fonts through SDL2_ttf: coverage of the languages we ship, fallback and glyph placement.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/text.h"
#include "platform/ttf_font.h"

using namespace engine;

namespace {

class FontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::InstallFonts(); }
  void SetUp() override {
    Font::ClearCache();
    log::ResetErrorCount();
  }
};

TEST_F(FontTest, HouseFontsCoverLatinCyrillicAndArmenian) {
  auto nunito = Font::Load("fonts/Nunito-Black");
  ASSERT_EQ(log::ErrorCount(), 0u) << "fonts missing under " << Resources::Root();
  EXPECT_EQ(nunito->Missing("Kivro, the purple bear! Ça va? Привет, медведь"), U"");
  EXPECT_EQ(nunito->Missing("Բարև, արջուկ"), U"");  // from the fallback
  EXPECT_EQ(nunito->Missing("<color=#ff0000>tags</color> are not text"), U"");
  EXPECT_EQ(nunito->Missing("a\U0001F996b"), U"\U0001F996");  // neither font draws a dinosaur
  auto dejavu = Font::Load("fonts/DejaVuSans-Bold");
  EXPECT_EQ(dejavu->Missing("Բարև Привет hello"), U"");
  EXPECT_NE(nunito.get(), dejavu.get());
  EXPECT_EQ(Font::Load("fonts/Nunito-Black").get(), nunito.get());
}

// Every translation in the content's language tables can be drawn by the house fonts.
TEST_F(FontTest, LanguageTablesHaveNoGlyphsMissing) {
  auto font = Font::Default();
  const auto folder = Resources::Root() / "Lang";
  std::error_code ec;
  size_t checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".txt") continue;
    auto table = Resources::LoadText("Lang/" + entry.path().stem().string());
    ASSERT_TRUE(table) << entry.path();
    // Fields are separated by "," and by "/n"; keys and translations alternate.
    std::string text = *table;
    for (size_t at = text.find("/n"); at != std::string::npos; at = text.find("/n", at)) text.replace(at, 2, ",");
    size_t field = 0, start = 0;
    for (size_t end = 0; end != std::string::npos; start = end + 1, ++field) {
      end = text.find(',', start);
      const std::string value = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (field % 2 == 1) EXPECT_EQ(EncodeUtf8(font->Missing(value)), "") << entry.path().filename() << ": " << value;
    }
    ++checked;
  }
  if (checked == 0) GTEST_LOG_(INFO) << "no language tables under " << folder;
}

TEST_F(FontTest, MissingFileFallsBackToTheDefaultWithOneError) {
  auto font = Font::Load("fonts/NoSuchFont");
  EXPECT_EQ(log::ErrorCount(), 1u);
  EXPECT_EQ(font.get(), Font::Default().get());
}

TEST_F(FontTest, GlyphsSitOnTheBaseline) {
  auto font = Font::Default();
  for (int cls = 0; cls <= Font::kLargestClass; ++cls) {
    SCOPED_TRACE(cls);
    const Font::Glyph* h = font->Get(U'H', cls);
    const Font::Glyph* p = font->Get(U'p', cls);
    const Font::Glyph* space = font->Get(U' ', cls);
    // A capital stands on the baseline and reaches about 0.7 em; a descender goes below it.
    EXPECT_NEAR(h->offset.y, 0.0f, 0.05f);
    EXPECT_NEAR(h->offset.y + h->size.y, 0.7f, 0.12f);
    EXPECT_LT(p->offset.y, -0.1f);
    EXPECT_GT(h->advance, h->size.x);
    EXPECT_EQ(space->size, Vec2(0, 0));
    EXPECT_GT(space->advance, 0.1f);
    EXPECT_GT(h->uv.z, h->uv.x);
    EXPECT_GT(h->uv.w, h->uv.y);
  }
  EXPECT_GT(font->Get(U'H', Font::kLargestClass, true)->advance, font->Get(U'H')->advance);
  EXPECT_GT(font->LineHeight(), font->Ascent());
}

TEST_F(FontTest, AtlasHoldsTheCoverageAtTheGlyphsUv) {
  auto font = Font::Default();
  const Font::Glyph* glyph = font->Get(U'O');
  TexturePtr atlas = font->atlas();
  ASSERT_FALSE(atlas->pixels().empty());
  // The ring of an O is solid at the middle of its left edge, and empty at its centre.
  auto alphaAt = [&](float u, float v) {
    const int x = static_cast<int>(u * atlas->width()), y = static_cast<int>(v * atlas->height());
    return atlas->pixels()[(static_cast<size_t>(y) * atlas->width() + x) * 4 + 3];
  };
  const float midV = (glyph->uv.y + glyph->uv.w) / 2;
  EXPECT_GT(alphaAt(glyph->uv.x + (glyph->uv.z - glyph->uv.x) * 0.08f, midV), 200);
  EXPECT_LT(alphaAt((glyph->uv.x + glyph->uv.z) / 2, midV), 30);
}

}  // namespace
