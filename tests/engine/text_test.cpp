// UTF-8 by character, and text layout: measure, wrap, alignment, auto-size, rich tags, carets, atlas.
#include "engine/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_fixture.h"

using namespace engine;
using engine::testing::BoxFont;

namespace {

TEST(Utf8, LengthsAndSlicesGoByCharacter) {
  struct Case {
    std::string text;
    size_t length;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"bear", 4},
      {"Привет", 6},
      {"Բարև", 4},
      {"Ça va 🐻", 7},
      {"\xff"
       "ab",
       3},
      {"a\xe2\x82", 3},  // a cut-off sequence counts per byte
      {"\xc0\xaf", 2},   // an overlong slash is two bad bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8Length(c.text), c.length);
    EXPECT_EQ(DecodeUtf8(c.text).size(), c.length);
  }
  EXPECT_EQ(Utf8Substr("Привет мир", 0, 10), "Привет мир");
  EXPECT_EQ(Utf8Substr("Привет мир", 7), "мир");
  EXPECT_EQ(Utf8Substr("Բարև", 1, 2), "ար");
  EXPECT_EQ(Utf8Substr("abc", 5, 2), "");
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("Ça va 🐻 Բարև")), "Ça va 🐻 Բարև");
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("\xff")), "\xef\xbf\xbd");
}

TEST(Utf8, CaseGoesByCharacterInEveryScriptWeShip) {
  struct Case {
    std::string lower, upper;
  };
  const std::vector<Case> cases = {
      {"hello world 42", "HELLO WORLD 42"},
      {"çàéîõü ÿ", "ÇÀÉÎÕÜ Ÿ"},
      {"ąćęłńśźż", "ĄĆĘŁŃŚŹŻ"},
      {"привет ёжик", "ПРИВЕТ ЁЖИК"},
      {"ґєії ўә", "ҐЄІЇ ЎӘ"},
      {"բարև աշխարհ", "ԲԱՐև ԱՇԽԱՐՀ"},  // the ligature և has no capital of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lower);
    EXPECT_EQ(Utf8Upper(c.lower), c.upper);
    EXPECT_EQ(Utf8Lower(c.upper), c.lower);
  }
  EXPECT_EQ(Utf8UpperFirst("ёжик"), "Ёжик");
  EXPECT_EQ(Utf8UpperFirst("արջ"), "Արջ");
  EXPECT_EQ(Utf8UpperFirst(""), "");
  EXPECT_EQ(Utf8Lower("ß"), "ß");
}

// Box font: a glyph advances 0.5 em, a space 0.25 em; lines are 1 em, the ascent 0.8 em.
class Layout : public ::testing::Test {
 protected:
  TextLayout Lay(const std::string& text, TextLayoutSettings s) { return LayoutText(*font, text, s, {1, 1, 1, 1}); }
  std::shared_ptr<Font> font = BoxFont();
};

TEST_F(Layout, MeasuresOneLineAboutTheOrigin) {
  const TextLayout l = Lay("abcd", {.fontSize = 2});
  EXPECT_EQ(l.lines, 1);
  EXPECT_FLOAT_EQ(l.size.x, 4);
  EXPECT_FLOAT_EQ(l.size.y, 2);
  ASSERT_EQ(l.glyphs.size(), 4u);
  EXPECT_FLOAT_EQ(l.glyphs[0].position.x, -2);
  EXPECT_FLOAT_EQ(l.glyphs[3].position.x, 1);
  EXPECT_FLOAT_EQ(l.glyphs[0].position.y, 1 - 1.6f);  // top at +1, baseline one ascent below
  EXPECT_FLOAT_EQ(l.glyphs[0].size.x, 1);
  EXPECT_EQ(l.min, Vec2(-2, -1));
  EXPECT_EQ(l.max, Vec2(2, 1));
}

TEST_F(Layout, WrapsAtSpacesAndKeepsHardBreaks) {
  // "aa bb" is 2.25 wide, "aa bb cc" 3.5: the third word goes to the next line.
  TextLayoutSettings s{.align = TextAlign::Left, .wrap = true, .box = {3, 0}};
  TextLayout l = Lay("aa bb cc", s);
  EXPECT_EQ(l.lines, 2);
  EXPECT_TRUE(l.fits);
  EXPECT_FLOAT_EQ(l.size.x, 2.25f);  // a trailing space does not count
  EXPECT_EQ(l.glyphs[6].codepoint, U'c');
  EXPECT_EQ(l.glyphs[6].line, 1);
  EXPECT_FLOAT_EQ(l.glyphs[6].position.x, -1.5f);
  EXPECT_FLOAT_EQ(l.glyphs[6].position.y, l.glyphs[0].position.y - 1);

  l = Lay("aa\n\nbb\n", {.lineSpacing = 1.5f});
  EXPECT_EQ(l.lines, 4);
  EXPECT_FLOAT_EQ(l.size.y, 3 * 1.5f + 1);
  EXPECT_EQ(l.glyphs.size(), 4u);  // line breaks make no glyph

  // Without wrap the box does not break lines, and a too long line does not fit.
  l = Lay("aa bb cc", {.box = {3, 0}});
  EXPECT_EQ(l.lines, 1);
  EXPECT_FALSE(l.fits);
}

TEST_F(Layout, BreaksAWordLongerThanTheLineButSaysItDoesNotFit) {
  const TextLayout l = Lay("abcdefgh", {.wrap = true, .box = {2, 0}});
  EXPECT_EQ(l.lines, 2);
  EXPECT_FALSE(l.fits);
  EXPECT_EQ(l.glyphs[4].line, 1);
}

TEST_F(Layout, AlignsInsideTheBoxOrAboutTheOrigin) {
  struct Case {
    TextAlign align;
    TextVerticalAlign vertical;
    Vec2 box;
    Vec2 firstPen;  // "ab" is 1 wide and 1 high; the baseline is 0.8 below the top
  };
  using A = TextAlign;
  using V = TextVerticalAlign;
  const std::vector<Case> cases = {
      {A::Left, V::Top, {4, 4}, {-2, 2 - 0.8f}},         {A::Center, V::Middle, {4, 4}, {-0.5f, 0.5f - 0.8f}},
      {A::Right, V::Bottom, {4, 4}, {1, -2 + 1 - 0.8f}}, {A::Left, V::Top, {0, 0}, {0, -0.8f}},
      {A::Right, V::Bottom, {0, 0}, {-1, 1 - 0.8f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.align) << int(c.vertical) << c.box.x);
    const TextLayout l = Lay("ab", {.align = c.align, .verticalAlign = c.vertical, .box = c.box});
    EXPECT_NEAR(l.glyphs[0].position.x, c.firstPen.x, 1e-5f);
    EXPECT_NEAR(l.glyphs[0].position.y, c.firstPen.y, 1e-5f);
  }
}

TEST_F(Layout, AutoSizePicksTheLargestSizeThatFits) {
  struct Case {
    std::string text;
    Vec2 box;
    bool wrap;
    float expected;  // < 0: only check the fit
  };
  const std::vector<Case> cases = {
      {"abcdefgh", {2, 10}, true, 0.5f},  // the long word shrinks rather than breaks
      {"ab", {100, 100}, false, 10.0f},   // capped at the maximum
      {"abcd", {4, 1.5f}, false, 1.5f},   // the height decides
      {"aa aa aa aa aa", {3, 2}, true, -1}, {"Привет, как дела? Բարև", {5, 3}, true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayoutSettings s{.wrap = c.wrap, .box = c.box, .autoSize = true, .minSize = 0.1f, .maxSize = 10};
    const TextLayout l = Lay(c.text, s);
    EXPECT_TRUE(l.fits);
    if (c.expected > 0) EXPECT_NEAR(l.fontSize, c.expected, c.expected * 0.01f);
    if (l.fontSize < s.maxSize) {
      // A little larger no longer fits: the size is the largest, not just some size.
      s.autoSize = false;
      s.fontSize = l.fontSize * 1.02f;
      EXPECT_FALSE(Lay(c.text, s).fits);
    }
  }
  // When even the minimum does not fit, the minimum is used.
  const TextLayout tiny = Lay("abcdefgh", {.box = {1, 1}, .autoSize = true, .minSize = 0.5f, .maxSize = 4});
  EXPECT_FLOAT_EQ(tiny.fontSize, 0.5f);
  EXPECT_FALSE(tiny.fits);
}

TEST_F(Layout, RichTagsColourEmboldenAndResize) {
  TextLayoutSettings s{.fontSize = 2, .rich = true};
  const TextLayout l = Lay("<color=#ff0000>a</color>b<b>c</b><size=50%>d</size><size=4>e</size>", s);
  ASSERT_EQ(l.glyphs.size(), 5u);
  EXPECT_EQ(l.glyphs[0].color, Color::Hex(0xff0000));
  EXPECT_TRUE(l.glyphs[0].colorTag);
  EXPECT_FALSE(l.glyphs[1].colorTag);
  EXPECT_TRUE(l.glyphs[2].bold);
  EXPECT_FLOAT_EQ(l.glyphs[2].advance, 1.2f);
  EXPECT_FLOAT_EQ(l.glyphs[3].advance, 0.5f);
  EXPECT_FLOAT_EQ(l.glyphs[4].advance, 2.0f);
  EXPECT_EQ(l.glyphs[4].index, 4u);
  EXPECT_FLOAT_EQ(l.size.y, 4);  // the line grows with its largest character

  // Unknown or broken tags stay text; a plain text shows tags as written.
  EXPECT_EQ(Lay("<foo>a", s).glyphs.size(), 6u);
  EXPECT_EQ(Lay("<color=red>a", s).glyphs.size(), 12u);
  EXPECT_EQ(Lay("<b>a", {}).glyphs.size(), 4u);
  EXPECT_EQ(StripRichTags("<b>Hi</b> <color=#00ff00>there</color>"), "Hi there");
  EXPECT_EQ(Lay("<color=#00ff0080>a", s).glyphs[0].color.a, 128.0f / 255.0f);
}

TEST_F(Layout, CaretsStandBeforeEveryCharacterAndAfterTheLast) {
  const TextLayout l = Lay("ab\ncd", {.align = TextAlign::Left});
  ASSERT_EQ(l.carets.size(), 6u);
  EXPECT_FLOAT_EQ(l.carets[0].position.x, 0);
  EXPECT_FLOAT_EQ(l.carets[2].position.x, 1);  // at the line break: the end of the first line
  EXPECT_FLOAT_EQ(l.carets[3].position.x, 0);  // the second line's start
  EXPECT_FLOAT_EQ(l.carets[3].position.y, l.carets[0].position.y - 1);
  EXPECT_FLOAT_EQ(l.carets[5].position.x, 1);
  EXPECT_FLOAT_EQ(l.carets[5].height, 1);
  EXPECT_EQ(Lay("", {}).carets.size(), 1u);
}

TEST(Fonts, MissingGlyphsFallBackOrAreReported) {
  auto font = BoxFont();
  EXPECT_TRUE(font->Has(U'Բ'));  // only in the fallback face
  EXPECT_EQ(font->Missing("Բարև, bear"), U"");
  EXPECT_EQ(font->Missing("a\U0001F43B b\U0001F43B"), U"\U0001F43B");
  const Font::Glyph* none = font->Get(0x1F43B);
  EXPECT_EQ(none->size, Vec2(0, 0));
  EXPECT_GT(none->advance, 0);
}

TEST(Fonts, AGrowingAtlasKeepsEarlierGlyphsWhereTheirUvSay) {
  auto font = BoxFont();
  const int cls = 0;
  const Font::Glyph first = *font->Get(U'A', cls);
  const uint64_t generation = font->generation();
  for (char32_t c = 0x100; font->generation() == generation && c < 0x800; ++c) font->Get(c, cls);
  ASSERT_NE(font->generation(), generation) << "the atlas never grew";
  const Font::Glyph* moved = font->Get(U'A', cls);
  EXPECT_LT(moved->uv.w, first.uv.w);  // the same pixels, in a taller texture
  TexturePtr atlas = font->atlas(cls);
  const auto& px = atlas->pixels();
  const int x = static_cast<int>((moved->uv.x + moved->uv.z) / 2 * atlas->width());
  const int y = static_cast<int>((moved->uv.y + moved->uv.w) / 2 * atlas->height());
  EXPECT_EQ(px[(static_cast<size_t>(y) * atlas->width() + x) * 4 + 3], 255);
  const int above = static_cast<int>(moved->uv.w * atlas->height()) + 1;
  EXPECT_EQ(px[(static_cast<size_t>(above) * atlas->width() + x) * 4 + 3], 0);  // padding
}

TEST(Fonts, AGlyphThatGrowsTheAtlasInTheMiddleOfATextLeavesNoGlyphBeforeItWhereItWas) {
  // A text in a script new to the atlas: its late characters grow it, moving the early ones.
  for (const bool refresh : {false, true}) {
    auto font = BoxFont();
    TextCache cache;
    std::u32string text;
    for (char32_t c = 0x100; c < 0x1a0; ++c) text += c;
    const std::string utf8 = EncodeUtf8(text);
    const uint64_t generation = font->generation();
    if (refresh) {
      cache.Update(*font, utf8, {}, 1);
      cache.Update(*font, utf8, {}, 0);  // a new size class: the uv only are refreshed
    } else {
      cache.Update(*font, utf8, {}, 0);
    }
    ASSERT_NE(font->generation(), generation) << "the atlas never grew";
    for (const GlyphQuad& g : cache.layout().glyphs)
      ASSERT_EQ(g.uv, font->Get(g.codepoint, 0)->uv) << (refresh ? "refreshed, " : "laid out, ") << "glyph " << g.index
                                                     << " points at where it was before the atlas grew";
  }
}

TEST(Fonts, CacheRefreshesUvButKeepsMovedGlyphs) {
  auto font = BoxFont();
  TextCache cache;
  EXPECT_TRUE(cache.Update(*font, "ab", {}, 2));
  cache.layout().glyphs[0].position.y += 3;  // bent by code
  EXPECT_FALSE(cache.Update(*font, "ab", {}, 0));
  EXPECT_EQ(cache.layout().sizeClass, 0);
  EXPECT_EQ(cache.layout().glyphs[0].uv, font->Get(U'a', 0)->uv);
  EXPECT_FLOAT_EQ(cache.layout().glyphs[0].position.y, cache.layout().glyphs[1].position.y + 3);
  EXPECT_TRUE(cache.Update(*font, "abc", {}, 0));
  EXPECT_EQ(cache.version(), 2u);
  font.reset();  // another font, even at the same address, lays out again
  auto other = BoxFont();
  EXPECT_TRUE(cache.Update(*other, "abc", {}, 0));
}

}  // namespace

namespace {

TEST(TextOutlineTest, RimIsEightCopiesBehindTheGlyphsAndOffWhenTransparent) {
  engine::TextLayout laid;
  laid.fontSize = 2;
  engine::GlyphQuad g{};
  g.codepoint = U'a';
  g.size = {0.5f, 0.5f};
  g.uv = {0, 0, 1, 1};
  g.color = {1, 0, 0, 1};
  laid.glyphs = {g, g};
  auto place = [](engine::Vec2 p) { return engine::Vec3(p, 0); };
  const engine::DrawKey key{};
  const engine::TextShadow noShadow{};

  engine::DrawList plain;
  engine::EmitText(plain, key, laid, {1, 1, 1, 1}, noShadow, place);
  engine::DrawList rimmed;
  engine::EmitText(rimmed, key, laid, {1, 1, 1, 0.5f}, noShadow, place, engine::TextOutline{{1, 1, 1, 1}, 0.05f});

  ASSERT_EQ(plain.vertices().size(), 2u * 6);
  ASSERT_EQ(rimmed.vertices().size(), 2u * 6 * 9);
  // The rim comes first, white at the text's alpha and moved by width x size; the glyphs last, in their colour.
  EXPECT_EQ(rimmed.vertices().front().color, (engine::Color{1, 1, 1, 0.5f}));
  EXPECT_NEAR(rimmed.vertices().front().position.x - plain.vertices().front().position.x, 0.1f, 1e-5f);
  EXPECT_EQ(rimmed.vertices().back().color.r, 1);
  EXPECT_EQ(rimmed.vertices().back().color.g, 0);
}

}  // namespace
