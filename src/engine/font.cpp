/*
 * Turns characters into rectangles of a growing atlas texture, one for each size class. Get
 * answers from its glyph table; on a miss it renders the character with the first face that has
 * it, finds room on the atlas, growing it when full, and writes the coverage into pixels kept in
 * memory. Those pixels reach the texture only through atlas(), so call that after the Get calls of
 * a text and before drawing it. Growing rescales the stored uv and moves the generation, so uv
 * copied out earlier must be fetched again.
 */
#include "engine/font.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/text.h"

namespace engine {

namespace {

std::unique_ptr<FontLoader>& LoaderSlot() {
  static std::unique_ptr<FontLoader> loader;
  return loader;
}

constexpr int kPadding = 3;  // pixels around each glyph, so that mipmaps do not bleed
constexpr char32_t kSpace = U' ';

}  // namespace

void FontLoader::Set(std::unique_ptr<FontLoader> loader) { LoaderSlot() = std::move(loader); }
FontLoader* FontLoader::Get() { return LoaderSlot().get(); }

// A class serves up to 1.25 times its own pixels: 30 still gives class 0 (24 * 1.25), 31 gives
// class 1, and anything above 120 gives class 3.
int Font::SizeClassFor(float pixelsPerEm) {
  for (int c = 0; c < kLargestClass; ++c)
    if (pixelsPerEm <= static_cast<float>(kClassPixels[static_cast<size_t>(c)]) * 1.25f) return c;
  return kLargestClass;
}

Font::Font(std::string name, std::vector<std::shared_ptr<FontFace>> faces)
    : name_(std::move(name)), faces_(std::move(faces)) {
  static uint64_t lastId = 0;
  id_ = ++lastId;
  // OpenFace returns nullptr for a file that did not open. FaceFor calls its faces unchecked, so
  // those must go first; with none left, the metrics keep their defaults.
  std::erase(faces_, nullptr);
  if (!faces_.empty()) {
    ascent_ = faces_[0]->Ascent();
    descent_ = faces_[0]->Descent();
    lineHeight_ = faces_[0]->LineHeight();
  }
}

Font::Atlas& Font::AtlasOf(int sizeClass) {
  Atlas& a = atlases_[static_cast<size_t>(sizeClass)];
  if (a.texture) return a;
  const int px = kClassPixels[static_cast<size_t>(sizeClass)];
  a.width = px * 12;
  a.height = px * 3;
  a.rgba.assign(static_cast<size_t>(a.width) * a.height * 4, 0);
  // White with zero alpha, so that filtering at glyph edges does not darken them.
  for (size_t i = 0; i < a.rgba.size(); i += 4) a.rgba[i] = a.rgba[i + 1] = a.rgba[i + 2] = 255;
  a.texture = std::make_shared<Texture>(a.width, a.height, a.rgba, true);
  a.texture->keepPixels = true;
  a.texture->path = "font:" + name_ + "/" + std::to_string(px);
  return a;
}

// A nullptr result is remembered too, so the chain is searched once for each character. The kept
// pointers rely on faces_ staying unchanged after construction.
FontFace* Font::FaceFor(char32_t codepoint) {
  if (auto it = faceOf_.find(codepoint); it != faceOf_.end()) return it->second;
  FontFace* found = nullptr;
  for (auto& face : faces_)
    if (face->Has(codepoint)) {
      found = face.get();
      break;
    }
  faceOf_[codepoint] = found;
  return found;
}

bool Font::Has(char32_t codepoint) { return FaceFor(codepoint) != nullptr; }

std::u32string Font::Missing(std::string_view utf8) {
  std::u32string out;
  for (char32_t c : DecodeUtf8(StripRichTags(utf8))) {
    if (c == U'\n' || c == U'\r' || c == U'\t' || c == kSpace) continue;
    if (!Has(c) && out.find(c) == std::u32string::npos) out += c;
  }
  return out;
}

// Fills shelves from left to right, each as high as its tallest glyph. When height runs out, the
// new shelf stays open, so the retry after Grow goes on there.
bool Font::Place(Atlas& a, int w, int h, int& x, int& y) {
  if (a.shelfX + w > a.width) {
    a.shelfY += a.shelfHeight;
    a.shelfX = 0;
    a.shelfHeight = 0;
  }
  if (w > a.width || a.shelfY + h > a.height) return false;
  x = a.shelfX;
  y = a.shelfY;
  a.shelfX += w;
  a.shelfHeight = std::max(a.shelfHeight, h);
  return true;
}

void Font::Grow(int sizeClass) {
  Atlas& a = atlases_[static_cast<size_t>(sizeClass)];
  const int oldHeight = a.height;
  a.height *= 2;
  std::vector<uint8_t> grown(static_cast<size_t>(a.width) * a.height * 4, 0);
  for (size_t i = 0; i < grown.size(); i += 4) grown[i] = grown[i + 1] = grown[i + 2] = 255;
  // Rows are stored bottom first, so the old rows keep their place at the bottom.
  std::copy(a.rgba.begin(), a.rgba.end(), grown.begin());
  a.rgba = std::move(grown);
  // The old rows stay where they are while the height doubles, so v halves: row 36 is 0.5 of 72
  // and 0.25 of 144. The width stays, and u with it.
  const float ratio = static_cast<float>(oldHeight) / static_cast<float>(a.height);
  for (auto& [key, glyph] : glyphs_)
    if (key.sizeClass == sizeClass) {
      glyph.uv.y *= ratio;
      glyph.uv.w *= ratio;
    }
  a.dirty = true;
  ++generation_;
  log::Debug("font {}: atlas {} grew to {}x{}", name_, kClassPixels[static_cast<size_t>(sizeClass)], a.width, a.height);
}

const Font::Glyph* Font::Get(char32_t codepoint, int sizeClass, bool bold) {
  sizeClass = std::clamp(sizeClass, 0, kLargestClass);
  const Key key{codepoint, sizeClass, bold};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

  Glyph glyph{{0, 0, 0, 0}, {0, 0}, {0, 0}, 0.5f};
  FontFace* face = FaceFor(codepoint);
  if (face == nullptr) return &glyphs_.emplace(key, glyph).first->second;

  const int px = kClassPixels[static_cast<size_t>(sizeClass)];
  const float em = static_cast<float>(px);
  glyph.advance = face->Advance(codepoint, bold);
  GlyphBitmap bitmap = face->Render(codepoint, px, bold);
  // A character that renders to nothing, as a space may, keeps its advance and takes no room.
  if (bitmap.width > 0 && bitmap.height > 0 &&
      bitmap.alpha.size() >= static_cast<size_t>(bitmap.width) * bitmap.height) {
    Atlas& a = AtlasOf(sizeClass);
    const int w = bitmap.width + 2 * kPadding, h = bitmap.height + 2 * kPadding;
    int x = 0, y = 0;
    while (!Place(a, w, h, x, y)) {
      // A glyph wider than the atlas fits at no height, so growing would not help. The empty glyph
      // is stored, which logs the error once for each key.
      if (a.height >= 8192 || w > a.width) {
        log::Error("font {}: no room for glyph U+{:04X}", name_, static_cast<uint32_t>(codepoint));
        return &glyphs_.emplace(key, glyph).first->second;
      }
      Grow(sizeClass);
    }
    // Texture rows are bottom first; the bitmap is top first.
    for (int row = 0; row < bitmap.height; ++row) {
      // With a bitmap 10 rows high, row 0 goes to y + 12 and row 9 to y + 3.
      const int ty = y + kPadding + (bitmap.height - 1 - row);
      for (int col = 0; col < bitmap.width; ++col) {
        const size_t at = (static_cast<size_t>(ty) * a.width + x + kPadding + col) * 4;
        a.rgba[at + 3] = bitmap.alpha[static_cast<size_t>(row) * bitmap.width + col];
      }
    }
    a.dirty = true;
    // Read only after the loop above, since Grow may have changed the height.
    const auto fw = static_cast<float>(a.width), fh = static_cast<float>(a.height);
    glyph.uv = {static_cast<float>(x + kPadding) / fw, static_cast<float>(y + kPadding) / fh,
                static_cast<float>(x + kPadding + bitmap.width) / fw,
                static_cast<float>(y + kPadding + bitmap.height) / fh};
    glyph.size = {static_cast<float>(bitmap.width) / em, static_cast<float>(bitmap.height) / em};
    glyph.offset = {static_cast<float>(bitmap.left) / em, static_cast<float>(bitmap.top - bitmap.height) / em};
  }
  return &glyphs_.emplace(key, glyph).first->second;
}

TexturePtr Font::atlas(int sizeClass) {
  Atlas& a = AtlasOf(std::clamp(sizeClass, 0, kLargestClass));
  if (a.dirty) {
    a.texture->SetPixels(a.rgba, a.width, a.height);
    a.dirty = false;
  }
  return a.texture;
}

}  // namespace engine
