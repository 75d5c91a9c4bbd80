// Pictures in memory while they are baked, and their WebP files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace bake {

/// Straight (not premultiplied) RGBA, 8 bits a channel, rows from the top. Premultiplying is
/// the renderer's job; a fully transparent pixel has no colour here.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// One channel of floats, such as a coverage mask, rows from the top.
struct Plane {
  int width = 0;
  int height = 0;
  std::vector<float> v;

  Plane() = default;
  Plane(int w, int h, float fill = 0) : width(w), height(h), v(static_cast<size_t>(w) * h, fill) {}
  float& At(int x, int y) { return v[static_cast<size_t>(y) * width + x]; }
  float At(int x, int y) const { return v[static_cast<size_t>(y) * width + x]; }
};

/// Lossy colour (sharp chroma) and lossless alpha, so that coverage survives exactly.
void WriteWebp(const std::filesystem::path& path, const Image& image);
/// Throws BakeError naming the file when it is missing or damaged.
Image ReadWebp(const std::filesystem::path& path);

Plane AlphaOf(const Image& image);
/// Separable Gaussian blur; `sigma` in pixels. The plane keeps its size (outside counts as 0).
void Blur(Plane& plane, double sigma);
/// Distance in pixels from each pixel centre to the nearest pixel whose value is at least 0.5.
Plane DistanceToShape(const Plane& plane);
/// The image with `pad` transparent pixels added on every side.
Image Pad(const Image& image, int pad);
/// `top` drawn over `bottom` (same size), straight colours in and out.
void Over(Image& bottom, const Image& top);
/// A flat colour (0..255 a channel) with the plane as alpha (0..1, times `opacity`).
Image Fill(const Plane& alpha, const uint8_t colour[3], double opacity);

}  // namespace bake
