// Baking pictures: an SVG source, its variants and extras, into WebP files with JSON sidecars.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "image.h"
#include "svg.h"

namespace bake {

/// Where sources come from and baked files go.
struct Context {
  std::filesystem::path content;  // the source folder, `content/`
  std::filesystem::path out;      // the baked folder, `build/content/`
  std::filesystem::path noto;     // the Noto picture set, `icons.json`
  /// Files read while baking, for the build's dependency file.
  std::set<std::filesystem::path> inputs;
  /// Baked files written.
  std::vector<std::filesystem::path> outputs;

  const NotoLibrary& Noto();

 private:
  std::optional<NotoLibrary> noto_;
};

/// A picture drawn at its pixels-a-unit, with its root attributes.
struct DrawnPicture {
  Image image;
  SvgRoot root;
};

/// The SVG text of a picture by its baked path ("pictures/puzzle/farm" or a variant
/// "pictures/puzzle/farm-red"), parameters and Noto pictures expanded.
std::string PictureText(Context& context, const std::string& baked_path);

/// Draws a picture by its baked path at its own pixels a unit.
DrawnPicture DrawPicture(Context& context, const std::string& baked_path);

/// Bakes `content/<source>` (such as "pictures/animals/cat.svg") with every variant and extra.
void BakePicture(Context& context, const std::string& source);

/// Writes `<path>.webp` and `<path>.json` (size in units, pivot, ppu, pixels, and `more` keys).
void WritePicture(Context& context, const std::string& baked_path, const Image& image, double width, double height,
                  double pivot_x, double pivot_y, int ppu, const std::string& more_json = "");

/// The extras, as pure image operations (`ppu` scales their sizes). Each returns the new image
/// and the padding in pixels that it added on every side.
struct Extra {
  Image image;
  int pad = 0;
};
Extra MakeSticker(const Image& picture, int ppu);
Extra MakeSilhouette(const Image& picture, const std::array<uint8_t, 3>& colour, double opacity);
Extra MakeGlow(const Image& picture, int ppu);

}  // namespace bake
