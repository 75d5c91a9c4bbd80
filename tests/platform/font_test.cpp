// The house fonts through SDL2_ttf: coverage of the languages we ship, fallback and glyph placement.
#include <gtest/gtest.h>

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
