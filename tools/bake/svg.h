// Our SVG dialect: parameters, Noto pictures placed by name, and the root's baking attributes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image.h"

namespace bake {

/// 100 SVG user units make one world unit.
inline constexpr double kUserUnitsPerUnit = 100;
inline constexpr int kItemPixelsPerUnit = 128;
inline constexpr int kBackdropPixelsPerUnit = 80;

using Parameters = std::map<std::string, std::string>;

/// Replaces each `{{key}}` with its value; an unknown or unclosed parameter is a BakeError.
std::string ExpandParameters(const std::string& text, const Parameters& parameters,
                             const std::filesystem::path& source);

/// The Noto picture set (an icon collection: `icons` with SVG bodies on a 128 grid, `aliases`).
class NotoLibrary {
 public:
  struct Picture {
    std::string body;
    double left = 0, top = 0, width = 128, height = 128;
    bool flip_x = false, flip_y = false;
  };
  /// Throws BakeError naming `path` when it cannot be read.
  explicit NotoLibrary(const std::filesystem::path& path);
  ~NotoLibrary();
  NotoLibrary(const NotoLibrary&) = delete;
  NotoLibrary& operator=(const NotoLibrary&) = delete;
  std::optional<Picture> Find(const std::string& name) const;

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};

/// Replaces each `<use href="noto:NAME" x y width height .../>` with the picture's drawing
/// fitted into that box, its ids made unique. An unknown name is a BakeError naming `source`.
std::string ExpandNoto(const std::string& text, const NotoLibrary& noto, const std::filesystem::path& source);

/// What the root `<svg>` says about baking.
struct SvgRoot {
  double width = 1;  // in world units
  double height = 1;
  double pivot_x = 0.5;  // fractions from the bottom left
  double pivot_y = 0.5;
  int ppu = kItemPixelsPerUnit;
  std::vector<std::string> extras;  // "sticker", "silhouette", "blur"
  std::string silhouette_colour;    // empty for the default
  double silhouette_opacity = 0.35;
};

/// Reads the root element; `backdrop` sets the default pixels a unit to 80.
SvgRoot ReadRoot(const std::string& text, bool backdrop, const std::filesystem::path& source);

/// Draws the whole document into `width` x `height` pixels.
Image Rasterize(const std::string& text, int width, int height, const std::filesystem::path& source);

/// A placement inside a larger frame, for layered drawings (video): the document's viewBox is
/// drawn with its pivot at (x, y) pixels, scaled by `pixels_per_unit`, rotated (degrees,
/// anticlockwise) and faded.
struct Placement {
  double x = 0, y = 0;
  double pixels_per_unit = kItemPixelsPerUnit;
  double rotate = 0;
  double opacity = 1;
};

/// A parsed document that can be drawn many times, as into video frames.
class SvgDocument {
 public:
  SvgDocument(const std::string& text, const std::filesystem::path& source);
  ~SvgDocument();
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;
  const SvgRoot& Root() const { return root_; }
  /// Draws onto a cairo context (passed as void* to keep cairo out of this header).
  void Draw(void* cairo, const Placement& placement) const;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  SvgRoot root_;
  std::filesystem::path source_;
};

/// Parses `#rrggbb` or `#rgb`; nullopt otherwise.
std::optional<std::array<uint8_t, 3>> ParseColour(const std::string& text);

}  // namespace bake
