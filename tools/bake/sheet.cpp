/*
 * Writes PNG files through Cairo, either one image as it is or many WebP pictures laid out on a
 * sheet. Both convert images to Cairo's pixel form with SurfaceOf. The sheet takes two passes,
 * placing the pictures first and drawing them after, because a Cairo image surface needs its
 * height when it is created.
 */
#include "sheet.h"

#include <cairo.h>

#include <algorithm>
#include <memory>

#include "error.h"
#include "image.h"

namespace bake {
namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

/// Cairo wants premultiplied ARGB in native words.
SurfacePtr SurfaceOf(const Image& image) {
  SurfacePtr owner(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height), cairo_surface_destroy);
  cairo_surface_t* surface = owner.get();
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // Cairo chooses the stride, which may be more than four bytes times the width, so rows are found
  // through it.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int py = 0; py < image.height; ++py) {
    auto* out = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(py) * stride);
    for (int px = 0; px < image.width; ++px) {
      const uint8_t* p = image.At(px, py);
      const uint32_t a = p[3];
      // Colours are scaled by alpha, rounding down: (200, 100, 0) at alpha 128 becomes (100, 50,
      // 0), stored as 0x80643200.
      out[px] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
    }
  }
  cairo_surface_mark_dirty(surface);
  return owner;
}

}  // namespace

void WritePng(const std::filesystem::path& png, const Image& image) {
  const SurfacePtr surface = SurfaceOf(image);
  if (cairo_surface_write_to_png(surface.get(), png.c_str()) != CAIRO_STATUS_SUCCESS) Fail(png, "cannot write it");
}

void WriteSheet(const std::filesystem::path& png, const std::vector<std::filesystem::path>& pictures) {
  constexpr int kWidth = 1600;
  constexpr int kGap = 16;
  std::vector<Image> images;
  images.reserve(pictures.size());
  for (const auto& p : pictures) images.push_back(ReadWebp(p));
  // Rows first, to know the height.
  std::vector<std::pair<int, int>> at;
  int x = kGap;
  int y = kGap;
  int row = 0;
  for (const Image& image : images) {
    // The second test keeps a picture wider than the sheet from opening a new row when it already
    // starts one. Of three pictures 700 wide, the second sits at 732 and ends at 1432; the third
    // would end at 2148, so it wraps.
    if (x + image.width > kWidth && x > kGap) {
      x = kGap;
      y += row + kGap;
      row = 0;
    }
    at.emplace_back(x, y);
    x += image.width + kGap;
    row = std::max(row, image.height);
  }
  const int height = y + row + kGap;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> sheet(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, height), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(sheet.get()), cairo_destroy);
  cairo_t* cr = context.get();
  cairo_set_source_rgb(cr, 0.71, 0.90, 0.82);
  cairo_paint(cr);
  for (size_t i = 0; i < images.size(); ++i) {
    const Image& image = images[i];
    const SurfacePtr owner = SurfaceOf(image);
    cairo_surface_t* picture = owner.get();
    cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
    // Set half a pixel out, a line one pixel wide fills just the ring of pixels around the
    // picture, sharp and without covering it.
    cairo_rectangle(cr, at[i].first - 0.5, at[i].second - 0.5, image.width + 1, image.height + 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_surface(cr, picture, at[i].first, at[i].second);
    cairo_paint(cr);
  }
  cairo_surface_flush(sheet.get());
  if (cairo_surface_write_to_png(sheet.get(), png.c_str()) != CAIRO_STATUS_SUCCESS) Fail(png, "cannot write the sheet");
}

}  // namespace bake
