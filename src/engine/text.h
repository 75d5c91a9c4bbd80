// Text: UTF-8, measured, wrapped and auto-sized; one quad a glyph, so that text can bend.
// Four kinds: world text, rich world text, and their two widget forms (text.h / widgets.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render.h"

namespace engine {

enum class TextAlign : uint8_t { Left, Center, Right };

/// A font face at load size; glyphs rasterise into a shared atlas texture.
class Font {
 public:
  static std::shared_ptr<Font> Load(const std::string& path);  // content path, such as "fonts/Nunito-Black"
  static std::shared_ptr<Font> Default();
  virtual ~Font() = default;
  struct Glyph {
    Vec4 uv;            // in the atlas
    Vec2 size, offset;  // in font units (em = 1)
    float advance;
  };
  virtual const Glyph* Get(char32_t codepoint) = 0;
  virtual bool Has(char32_t codepoint) = 0;
  virtual float LineHeight() const = 0;  // in em
  virtual TexturePtr atlas() = 0;
};

/// One laid-out glyph; `position` is the baseline start in the text's local units.
struct GlyphQuad {
  char32_t codepoint;
  Vec2 position;
  Vec2 size;
  Vec2 offset;
  Vec4 uv;
  Color color;
};

std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);
/// Length and case go by character.
size_t Utf8Length(const std::string& s);
std::string Utf8Upper(const std::string& s);
std::string Utf8Lower(const std::string& s);

/// Layout shared by all text kinds.
struct TextLayoutSettings {
  float fontSize = 1;  // em height in units (world) or pixels (widgets)
  TextAlign align = TextAlign::Center;
  bool wrap = false;
  Vec2 box{0, 0};  // wrap width and height; zero: unbounded
  bool autoSize = false;
  float minSize = 0.1f, maxSize = 10;
  float lineSpacing = 1;
  bool rich = false;  // <color=#rrggbb>, <b>, <size=n>
};
struct TextLayout {
  std::vector<GlyphQuad> glyphs;
  Vec2 size{0, 0};
  float fontSize = 1;  // after auto-size
  int lines = 0;
};
TextLayout LayoutText(Font& font, const std::string& text, const TextLayoutSettings& s, Color color);

/// World text.
class TextMesh : public Behaviour<TextMesh, Renderer> {
 public:
  std::string text;
  std::shared_ptr<Font> font;
  Color color{1, 1, 1, 1};
  TextLayoutSettings layout;
  /// Glyphs may be moved by code each frame (curved text), after layout.
  std::vector<GlyphQuad>& glyphs();
  void ForceUpdate();
  Vec2 Measure();
  void Collect(DrawList& list) override;
  bool Bounds(Vec2& min, Vec2& max) const override;

 private:
  std::string laidOut_;
  TextLayout cache_;
  bool dirty_ = true;
};

/// Rich world text.
class RichText : public Behaviour<RichText, TextMesh> {
 public:
  RichText() { layout.rich = true; }
};

}  // namespace engine
