/*
 * Opens font files through SDL2_ttf and gives the engine their metrics and single glyphs as
 * coverage bitmaps. The loader opens a file once at the metric size and wraps it in a TtfFace,
 * which opens the same path again for each further pixel size Render() asks for and keeps them
 * all. Metrics are returned as fractions of the pixel size, so a caller multiplies them by the
 * size it draws at. Loader and faces share the library object, so TTF_Quit runs only after the
 * last of them is gone.
 */
#include "platform/ttf_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/log.h"

namespace platform {

namespace {

/// Metrics are read at this size, so that layout does not depend on the atlas a text draws from.
constexpr int kMetricPixels = 128;

struct TtfCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct SurfaceFreer {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using TtfFontPtr = std::unique_ptr<TTF_Font, TtfCloser>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFreer>;

}  // namespace

/// SDL2_ttf itself, kept while a loader or any font it opened lives.
struct TtfLibrary {
  TtfLibrary() : ok(TTF_Init() == 0) {
    if (!ok) engine::log::Error("fonts: {}", TTF_GetError());
  }
  ~TtfLibrary() {
    // Only a successful TTF_Init is matched by a quit.
    if (ok) TTF_Quit();
  }
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
  bool ok;
};

namespace {

class TtfFace final : public engine::FontFace {
 public:
  TtfFace(std::shared_ptr<TtfLibrary> library, std::string path, TtfFontPtr metric)
      : library_(std::move(library)), path_(std::move(path)) {
    // Filed here from the start, so the metric calls never have to open a font or meet a null one.
    sizes_[kMetricPixels] = std::move(metric);
  }

  bool Has(char32_t c) override { return TTF_GlyphIsProvided32(At(kMetricPixels), c) != 0; }
  float Ascent() override { return static_cast<float>(TTF_FontAscent(At(kMetricPixels))) / kMetricPixels; }
  // SDL2_ttf counts below the baseline as negative; the sign is turned, so that a descent of -32
  // at 128 pixels gives 0.25.
  float Descent() override { return static_cast<float>(-TTF_FontDescent(At(kMetricPixels))) / kMetricPixels; }
  float LineHeight() override { return static_cast<float>(TTF_FontLineSkip(At(kMetricPixels))) / kMetricPixels; }

  float Advance(char32_t c, bool bold) override {
    TTF_Font* f = Styled(kMetricPixels, bold);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // A glyph without metrics still takes half the font size, so that the text after it moves on.
    if (TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0.5f;
    return static_cast<float>(advance) / kMetricPixels;
  }

  engine::GlyphBitmap Render(char32_t c, int px, bool bold) override {
    engine::GlyphBitmap out;
    TTF_Font* f = Styled(px, bold);
    if (f == nullptr) return out;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return out;
    SurfacePtr rendered(TTF_RenderGlyph32_Blended(f, c, SDL_Color{255, 255, 255, 255}));
    if (!rendered) return out;
    // In this format alpha is the fourth byte on any byte order, which the `+ 3` below relies on.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return out;
    // The surface spans the line: its top row is the ascent above the baseline, its left column
    // the pen, or the glyph's left edge where that lies before the pen.
    const int w = rgba->w, h = rgba->h;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // Starts as an inverted box, so that the first covered pixel sets all four sides; x1 still at
    // -1 means that none was found.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (pixels[y * rgba->pitch + x * 4 + 3] != 0) {
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    if (x1 < 0) return out;  // a space
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    out.alpha.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.alpha[static_cast<size_t>(y) * out.width + x] = pixels[(y0 + y) * rgba->pitch + (x0 + x) * 4 + 3];
    // With minx at -2 the surface begins two pixels before the pen, so a first covered column of 0
    // gives -2.
    out.left = x0 + std::min(0, minx);
    // Height of the top row above the baseline: an ascent of 30 and a first covered row of 8 give
    // 22.
    out.top = TTF_FontAscent(f) - y0;
    return out;
  }

 private:
  TTF_Font* At(int px) {
    auto it = sizes_.find(px);
    if (it != sizes_.end()) return it->second.get();
    TtfFontPtr f(TTF_OpenFont(path_.c_str(), px));
    if (!f)
      engine::log::Error("font {} at {} px: {}", path_, px, TTF_GetError());
    else
      TTF_SetFontKerning(f.get(), 0);
    // A failed open is stored as null too, so each bad size is logged once and not tried again.
    return (sizes_[px] = std::move(f)).get();
  }
  TTF_Font* Styled(int px, bool bold) {
    TTF_Font* f = At(px);
    const int style = bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    // Bold and normal share one font per size, so the style is set before each use, but only on a
    // change: setting it drops the glyphs SDL2_ttf has cached.
    if (f != nullptr && TTF_GetFontStyle(f) != style) TTF_SetFontStyle(f, style);
    return f;
  }

  std::shared_ptr<TtfLibrary> library_;  // first, so that it outlives the fonts
  std::string path_;
  std::map<int, TtfFontPtr> sizes_;
};

}  // namespace

TtfFontLoader::TtfFontLoader() : library_(std::make_shared<TtfLibrary>()) {}
TtfFontLoader::~TtfFontLoader() = default;

std::unique_ptr<engine::FontFace> TtfFontLoader::Open(const std::filesystem::path& file) {
  if (!library_->ok) return nullptr;
  TtfFontPtr f(TTF_OpenFont(file.string().c_str(), kMetricPixels));
  if (!f) {
    engine::log::Error("font {}: {}", file.string(), TTF_GetError());
    return nullptr;
  }
  // The same setting that At() gives the sizes opened later.
  TTF_SetFontKerning(f.get(), 0);
  return std::make_unique<TtfFace>(library_, file.string(), std::move(f));
}

void InstallFonts() { engine::FontLoader::Set(std::make_unique<TtfFontLoader>()); }

}  // namespace platform
