// The house fonts from the content folder, each falling back to the other.
#include <map>
#include <memory>
#include <string>

#include "engine/font.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace engine {

namespace {

constexpr const char* kLatinFont = "fonts/Nunito-Black";        // Latin and Cyrillic
constexpr const char* kArmenianFont = "fonts/DejaVuSans-Bold";  // Armenian, and whatever the other lacks

struct FontCache {
  std::map<std::string, std::shared_ptr<FontFace>> faces;  // by content path; nullptr: missing
  std::map<std::string, std::shared_ptr<Font>> fonts;
};

FontCache& Cache() {
  static FontCache cache;
  return cache;
}

// Goes on to .otf when the .ttf is absent or does not open. Failure is cached as well, so it is
// logged once, and a face asked for before the loader is set stays missing until ClearCache.
std::shared_ptr<FontFace> OpenFace(const std::string& path) {
  auto& faces = Cache().faces;
  if (auto it = faces.find(path); it != faces.end()) return it->second;
  std::shared_ptr<FontFace> face;
  if (FontLoader* loader = FontLoader::Get()) {
    for (const char* ext : {".ttf", ".otf"}) {
      const auto file = Resources::PathOf(path + ext);
      // With an error code, exists does not throw; a path it cannot check counts as absent.
      std::error_code ec;
      if (!std::filesystem::exists(file, ec)) continue;
      face = loader->Open(file);
      if (face) break;
    }
    if (!face) log::Error("font {} is missing or damaged under {}", path, Resources::Root().string());
  } else {
    log::Error("font {}: no font loader", path);
  }
  faces[path] = face;
  return face;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path) {
  auto& fonts = Cache().fonts;
  if (auto it = fonts.find(path); it != fonts.end()) return it->second;
  std::shared_ptr<FontFace> own = OpenFace(path);
  // The default font is stored under this path too, so the next call finds it at once. The
  // default's own path must not come here, or Load would call itself without end.
  if (!own && path != kLatinFont) return fonts[path] = Load(kLatinFont);
  std::vector<std::shared_ptr<FontFace>> chain{own};
  // The default font gets itself and the Armenian face; a third font gets itself, then both. Faces
  // that did not open are dropped by the Font constructor.
  for (const char* fallback : {kLatinFont, kArmenianFont})
    if (path != fallback) chain.push_back(OpenFace(fallback));
  auto font = std::make_shared<Font>(path, std::move(chain));
  fonts[path] = font;
  return font;
}

std::shared_ptr<Font> Font::Default() { return Load(kLatinFont); }

void Font::Register(const std::string& path, std::shared_ptr<Font> font) { Cache().fonts[path] = std::move(font); }

// Fonts still held elsewhere live on with their faces; loading the same path again makes a new
// Font with a new id.
void Font::ClearCache() {
  Cache().fonts.clear();
  Cache().faces.clear();
}

}  // namespace engine
