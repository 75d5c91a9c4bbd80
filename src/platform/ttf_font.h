// The font port on SDL2_ttf: glyph metrics and coverage bitmaps from TrueType files.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/font.h"

namespace platform {

struct TtfLibrary;

/// Opens fonts with SDL2_ttf. Install it once with engine::FontLoader::Set.
class TtfFontLoader final : public engine::FontLoader {
 public:
  TtfFontLoader();
  ~TtfFontLoader() override;
  TtfFontLoader(const TtfFontLoader&) = delete;
  TtfFontLoader& operator=(const TtfFontLoader&) = delete;
  std::unique_ptr<engine::FontFace> Open(const std::filesystem::path& file) override;

 private:
  std::shared_ptr<TtfLibrary> library_;
};

/// Gives the engine the SDL2_ttf font loader, so that Font::Load reads the content's fonts.
void InstallFonts();

}  // namespace platform
