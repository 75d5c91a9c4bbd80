// Text: UTF-8, measured, wrapped and auto-sized; one quad a glyph, so that text can bend.
// Four kinds: world text and rich world text here, and their two widget forms in widgets.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/font.h"
#include "engine/render.h"

namespace engine {

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom };

/// One laid-out glyph, in the text's local units. Code may move and turn glyphs after layout.
struct GlyphQuad {
  char32_t codepoint = 0;
  uint32_t index = 0;   // character index in the shown text (rich tags removed)
  Vec2 position{0, 0};  // pen on the baseline
  Vec2 size{0, 0};      // drawn quad; zero for spaces
  Vec2 offset{0, 0};    // bottom left corner of the quad against `position`
  float advance = 0;
  float angle = 0;  // degrees, counter-clockwise about the middle of the glyph's baseline
  Vec4 uv{0, 0, 0, 0};
  Color color{1, 1, 1, 1};
  bool colorTag = false;  // coloured by a rich tag rather than by the text's own colour
  bool bold = false;
  int line = 0;
};

std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);
/// Length, slicing and case go by character; a malformed byte counts as one character.
size_t Utf8Length(std::string_view s);
/// `count` characters from character `start`, clamped to the text.
std::string Utf8Substr(std::string_view s, size_t start, size_t count = std::string::npos);
std::string Utf8Upper(std::string_view s);
std::string Utf8Lower(std::string_view s);
/// The first character upper-cased, the rest unchanged.
std::string Utf8UpperFirst(std::string_view s);
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);
/// The text without rich tags, as it is shown.
std::string StripRichTags(std::string_view s);

/// World text sizes given in points, as scene data often gives them, are a tenth of a unit each.
inline constexpr float kUnitsPerPoint = 0.1f;

/// Layout shared by all text kinds.
struct TextLayoutSettings {
  float fontSize = 1;  // em height in units (world) or canvas pixels (widgets)
  TextAlign align = TextAlign::Center;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
  bool wrap = false;
  Vec2 box{0, 0};  // width and height that the text must fit; zero: unbounded in that direction
  /// Picks the largest size in [minSize, maxSize] at which the text fits `box` without
  /// breaking a word; `fontSize` is then ignored.
  bool autoSize = false;
  float minSize = 0.1f, maxSize = 10;
  float lineSpacing = 1;  // times the font's line height
  bool rich = false;      // <color=#rrggbb>, <b>, <size=n> and <size=n%>, each with its closing tag
  bool bold = false;      // the whole text
  bool operator==(const TextLayoutSettings&) const = default;
};

/// Where a caret sits before a character: the bottom of its line and the line's height.
struct CaretStop {
  Vec2 position{0, 0};
  float height = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> glyphs;  // every character but line breaks, in text order
  std::vector<CaretStop> carets;  // one per character of the shown text, and one after the last
  Vec2 size{0, 0};                // of the laid-out block
  Vec2 min{0, 0}, max{0, 0};      // the block's rectangle in local units
  float fontSize = 1;             // after auto-size
  int lines = 0;
  bool fits = true;  // inside the box and no word broken
  int sizeClass = Font::kLargestClass;
};

/// Lays out `text` about the local origin: the box is centred on it, or, when unbounded, the
/// alignment refers to it. Untagged characters take `color`.
TextLayout LayoutText(Font& font, std::string_view text, const TextLayoutSettings& s, Color color,
                      int sizeClass = Font::kLargestClass);

/// A layout kept until its inputs change; glyphs moved by code stay until then. World and
/// widget texts share it.
class TextCache {
 public:
  /// Lays out again if text, settings or font changed; a new size class or atlas only
  /// refreshes the uv. Returns whether it laid out again.
  bool Update(Font& font, std::string_view text, const TextLayoutSettings& s, int sizeClass);
  void Invalidate() { valid_ = false; }
  TextLayout& layout() { return layout_; }
  const TextLayout& layout() const { return layout_; }
  /// Moves each time the text is laid out again.
  uint64_t version() const { return version_; }

 private:
  /// Takes every glyph's uv from the font; `fontGeneration_` becomes the font's generation from
  /// before, so that an atlas grown on the way shows as a change.
  void RefreshUv(Font& font, int sizeClass);
  /// Refreshes until the atlas no longer grows.
  void CatchUp(Font& font, int sizeClass);
  TextLayout layout_;
  std::string text_;
  TextLayoutSettings settings_;
  uint64_t fontId_ = 0;
  uint64_t fontGeneration_ = 0;
  bool valid_ = false;
  uint64_t version_ = 0;
};

/// The colour a glyph draws in, under a text's own colour.
Color GlyphColor(const GlyphQuad& g, Color textColor);
/// The four corners of a glyph quad (bottom left, bottom right, top right, top left), turned by its angle.
void GlyphCorners(const GlyphQuad& g, Vec2 (&out)[4]);

/// Adds a quad for each visible glyph. `colour` gives a glyph's colour, `place` maps a local
/// point to a vertex position, and `keep` sees the local corners and may leave a glyph out.
template <class Colour, class Place, class Keep>
void EmitGlyphs(DrawList& list, const DrawKey& key, const std::vector<GlyphQuad>& glyphs, Colour colour, Place place,
                Keep keep) {
  for (const GlyphQuad& g : glyphs) {
    if (g.size.x <= 0 || g.size.y <= 0) continue;
    Vec2 corners[4];
    GlyphCorners(g, corners);
    if (!keep(corners)) continue;
    const Color c = colour(g);
    const Vec2 uv[4] = {{g.uv.x, g.uv.y}, {g.uv.z, g.uv.y}, {g.uv.z, g.uv.w}, {g.uv.x, g.uv.w}};
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {place(corners[i]), uv[i], c};
    list.Quad(key, v);
  }
}

/// A soft drop shadow under every glyph; invisible while its colour is transparent.
struct TextShadow {
  Color color{0, 0, 0, 0};
  Vec2 offset{0.03f, -0.06f};  // in em of the laid-out size
};

/// A rim around every glyph, drawn as copies in eight directions; invisible while transparent.
struct TextOutline {
  Color color{0, 0, 0, 0};
  float width = 0.04f;  // in em of the laid-out size
};

/// Adds a laid-out text: its whole shadow first, then its outline, then the glyphs in `tint`
/// (rich tags keep their colours).
template <class Place>
void EmitText(DrawList& list, const DrawKey& key, const TextLayout& laid, Color tint, const TextShadow& shadow,
              Place place, const TextOutline& outline = {}) {
  auto all = [](const Vec2(&)[4]) { return true; };
  if (shadow.color.a > 0) {
    const Vec2 offset = shadow.offset * laid.fontSize;
    const Color c{shadow.color.r, shadow.color.g, shadow.color.b, shadow.color.a * tint.a};
    EmitGlyphs(
        list, key, laid.glyphs, [c](const GlyphQuad&) { return c; }, [&](Vec2 p) { return place(p + offset); }, all);
  }
  if (outline.color.a > 0 && outline.width > 0) {
    const Color c{outline.color.r, outline.color.g, outline.color.b, outline.color.a * tint.a};
    const float w = outline.width * laid.fontSize;
    constexpr float kDiagonal = 0.7071f;
    const Vec2 directions[8] = {{1, 0},
                                {-1, 0},
                                {0, 1},
                                {0, -1},
                                {kDiagonal, kDiagonal},
                                {-kDiagonal, kDiagonal},
                                {kDiagonal, -kDiagonal},
                                {-kDiagonal, -kDiagonal}};
    for (const Vec2 d : directions)
      EmitGlyphs(
          list, key, laid.glyphs, [c](const GlyphQuad&) { return c; }, [&](Vec2 p) { return place(p + d * w); }, all);
  }
  EmitGlyphs(list, key, laid.glyphs, [tint](const GlyphQuad& g) { return GlyphColor(g, tint); }, place, all);
}

/// World text, in units.
class TextMesh : public Behaviour<TextMesh, Renderer> {
 public:
  std::string text;
  std::shared_ptr<Font> font;  // nullptr: the default font
  Color color{1, 1, 1, 1};
  TextShadow shadow;
  TextOutline outline;
  TextLayoutSettings layout;
  /// The current glyphs, laid out if anything changed. Code may move them (curved text).
  std::vector<GlyphQuad>& glyphs();
  const TextLayout& Layout();
  /// Lays out again now, also when nothing changed; moved glyphs return to their places.
  void ForceUpdate();
  /// Size of the laid-out block.
  Vec2 Measure();
  /// Moves each time the text is laid out again.
  uint64_t layoutVersion() const { return cache_.version(); }
  void Collect(DrawList& list) override;
  bool Bounds(Vec2& min, Vec2& max) const override;

 private:
  Font& ActiveFont();
  int SizeClass() const;
  TextCache cache_;
  int sizeClass_ = Font::kLargestClass;
};

/// Rich world text.
class RichText : public Behaviour<RichText, TextMesh> {
 public:
  RichText() { layout.rich = true; }
};

}  // namespace engine
