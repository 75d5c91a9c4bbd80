// Fonts: a face chain (a font file and its fallbacks) with one glyph atlas texture per size class.
// The font port (FontFace, FontLoader) is implemented by the platform; tests may supply their own.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render.h"

namespace engine {

/// One rasterised glyph: alpha coverage rows, top row first, and where it sits against the pen.
struct GlyphBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;  // width * height
  int left = 0;                // pixels from the pen to the bitmap's left edge
  int top = 0;                 // pixels from the baseline up to the bitmap's top edge
};

/// The font port: one font file, rasterised at any pixel size. Main thread only.
class FontFace {
 public:
  virtual ~FontFace() = default;
  virtual bool Has(char32_t codepoint) = 0;
  /// Vertical metrics in em (1 em = the pixel size a glyph is rendered at).
  virtual float Ascent() = 0;
  virtual float Descent() = 0;  // positive, below the baseline
  virtual float LineHeight() = 0;
  /// Pen advance in em. `bold` widens the glyph synthetically.
  virtual float Advance(char32_t codepoint, bool bold) = 0;
  virtual GlyphBitmap Render(char32_t codepoint, int pixelsPerEm, bool bold) = 0;
};

/// Opens font files for the engine; set once by the platform at start.
class FontLoader {
 public:
  virtual ~FontLoader() = default;
  /// nullptr when the file is missing or not a font.
  virtual std::unique_ptr<FontFace> Open(const std::filesystem::path& file) = 0;
  static void Set(std::unique_ptr<FontLoader> loader);
  static FontLoader* Get();
};

/// A font as texts use it: its own face, then fallback faces for glyphs it lacks.
/// Glyphs rasterise on first use into the atlas of a size class; uv stay valid until `generation` moves.
class Font {
 public:
  /// Em sizes in pixels that glyphs are rasterised at; mipmaps serve everything smaller.
  static constexpr std::array<int, 4> kClassPixels{24, 48, 96, 160};
  static constexpr int kLargestClass = static_cast<int>(kClassPixels.size()) - 1;
  /// The smallest class that draws `pixelsPerEm` on screen without magnifying it much.
  static int SizeClassFor(float pixelsPerEm);

  /// A content font, such as "fonts/Nunito-Black", with the other house font as its fallback.
  /// Cached by path; a missing file logs an error and yields the default font.
  static std::shared_ptr<Font> Load(const std::string& path);
  static std::shared_ptr<Font> Default();
  /// Puts a font into the cache under a path, in place of the file (tests, generated fonts).
  static void Register(const std::string& path, std::shared_ptr<Font> font);
  /// Forgets the cached fonts (tests, and a new content root).
  static void ClearCache();

  Font(std::string name, std::vector<std::shared_ptr<FontFace>> faces);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  struct Glyph {
    Vec4 uv;            // u0, v0, u1, v1 in the atlas; v0 is the bottom edge
    Vec2 size, offset;  // in em; offset is the bottom left corner against the pen on the baseline
    float advance;      // in em
  };
  /// Never nullptr: a character that no face has gets an empty glyph half an em wide.
  const Glyph* Get(char32_t codepoint, int sizeClass = kLargestClass, bool bold = false);
  /// Whether any face of the chain has the character.
  bool Has(char32_t codepoint);
  /// The characters of a UTF-8 text that no face has (spaces and line breaks never count).
  std::u32string Missing(std::string_view utf8);
  float LineHeight() const { return lineHeight_; }  // in em
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  const std::string& name() const { return name_; }
  /// Unique among all fonts of the run, so that a layout knows the font it was made with.
  uint64_t id() const { return id_; }
  /// The atlas of a size class, with glyphs added since the last call uploaded.
  TexturePtr atlas(int sizeClass = kLargestClass);
  /// Moves whenever stored uv change (an atlas grew); laid-out texts refresh their uv then.
  uint64_t generation() const { return generation_; }

 private:
  struct Key {
    char32_t codepoint;
    int sizeClass;
    bool bold;
    auto operator<=>(const Key&) const = default;
  };
  struct Atlas {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    TexturePtr texture;
    bool dirty = false;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  FontFace* FaceFor(char32_t codepoint);
  Atlas& AtlasOf(int sizeClass);  // allocated at its first glyph
  bool Place(Atlas& atlas, int w, int h, int& x, int& y);
  void Grow(int sizeClass);

  std::string name_;
  std::vector<std::shared_ptr<FontFace>> faces_;
  float lineHeight_ = 1.2f, ascent_ = 0.9f, descent_ = 0.3f;
  std::map<Key, Glyph> glyphs_;
  std::map<char32_t, FontFace*> faceOf_;
  std::array<Atlas, kClassPixels.size()> atlases_;
  uint64_t generation_ = 1;
  uint64_t id_;
};

}  // namespace engine
