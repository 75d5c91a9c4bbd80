// A font face of fixed metrics for layout tests: every glyph is a full box half an em wide,
// a space a quarter em; Armenian only in the fallback face.
#pragma once

#include <memory>

#include "engine/font.h"

namespace engine::testing {

class BoxFace final : public FontFace {
 public:
  explicit BoxFace(bool armenian) : armenian_(armenian) {}
  bool Has(char32_t c) override {
    const bool isArmenian = c >= 0x531 && c <= 0x58f;
    return isArmenian ? armenian_ : c < 0x1000;
  }
  float Ascent() override { return 0.8f; }
  float Descent() override { return 0.2f; }
  float LineHeight() override { return 1.0f; }
  float Advance(char32_t c, bool bold) override { return (c == U' ' ? 0.25f : 0.5f) + (bold ? 0.1f : 0.0f); }
  GlyphBitmap Render(char32_t c, int px, bool bold) override {
    GlyphBitmap b;
    if (c == U' ') return b;
    b.width = px / 2;
    b.height = px * 7 / 10;
    b.alpha.assign(static_cast<size_t>(b.width) * b.height, 255);
    b.top = b.height;
    return b;
  }

 private:
  bool armenian_;
};

inline std::shared_ptr<Font> BoxFont() {
  return std::make_shared<Font>(
      "box", std::vector<std::shared_ptr<FontFace>>{std::make_shared<BoxFace>(false), std::make_shared<BoxFace>(true)});
}

}  // namespace engine::testing
