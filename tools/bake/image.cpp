/*
 * Holds the pixel work that the bakers share: reading and writing WebP, and blurring, measuring,
 * padding, layering and colouring images and masks. Image carries straight RGBA bytes and Plane
 * carries one float a pixel; AlphaOf goes from the first to the second, and Fill goes back. A mask
 * can thus be taken from a picture, changed by Blur or DistanceToShape, coloured by Fill and laid
 * under or over another picture by Over. File errors are thrown through Fail with the path in
 * front.
 */
#include "image.h"

#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "error.h"

namespace bake {
namespace {

constexpr float kQuality = 90;

// Frees the picture's pixel buffers on every way out, including a throw from Fail. Copying is
// barred because two owners would free the same buffers.
struct WebpPicture {
  WebPPicture pic{};
  WebpPicture() { WebPPictureInit(&pic); }
  ~WebpPicture() { WebPPictureFree(&pic); }
  WebpPicture(const WebpPicture&) = delete;
  WebpPicture& operator=(const WebpPicture&) = delete;
};

// Owns the growing buffer that WebPMemoryWrite fills, under the same rule of one owner.
struct WebpMemory {
  WebPMemoryWriter writer{};
  WebpMemory() { WebPMemoryWriterInit(&writer); }
  ~WebpMemory() { WebPMemoryWriterClear(&writer); }
  WebpMemory(const WebpMemory&) = delete;
  WebpMemory& operator=(const WebpMemory&) = delete;
};

// Rounds to nearest, then limits: 254.6 gives 255, 300 gives 255 and -3 gives 0.
uint8_t ToByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Squared distance transform of one row (lower envelope of parabolas). Far pixels hold kFar,
// a large finite value, so that the arithmetic never meets infinity.
constexpr float kFar = 1e20f;

// `v` lists the pixels whose parabolas form the envelope, and parabola k is the lowest from z[k]
// to z[k + 1]. `f` needs at least one value, `v` room for n and `z` room for n + 1; they may be
// longer, since n comes from `f`.
void Distance1D(const std::vector<float>& f, std::vector<float>& d, std::vector<int>& v, std::vector<float>& z) {
  const int n = static_cast<int>(f.size());
  // Where the parabolas rooted at q and p cross. With both heights 0, q = 3 and p = 0 it is 9 / 6
  // = 1.5, halfway.
  auto meet = [&](int q, int p) {
    return ((f[q] + static_cast<float>(q) * q) - (f[p] + static_cast<float>(p) * p)) / (2.0f * (q - p));
  };
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<float>::max();
  z[1] = std::numeric_limits<float>::max();
  for (int q = 1; q < n; ++q) {
    float s = meet(q, v[k]);
    // A crossing at or before the start of the last parabola's range means that this parabola is
    // nowhere the lowest, so it is dropped.
    while (s <= z[k]) {  // z[0] is the lowest float, so this stops at k = 0
      --k;
      s = meet(q, v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = std::numeric_limits<float>::max();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < static_cast<float>(q)) ++k;
    const int p = v[k];
    // Capped so that a row without any shape pixel stays at kFar for the next pass.
    d[q] = std::min(kFar, static_cast<float>(q - p) * (q - p) + f[p]);
  }
}

}  // namespace

void WriteWebp(const std::filesystem::path& path, const Image& image) {
  WebPConfig config;
  if (!WebPConfigInit(&config)) throw BakeError("libwebp version mismatch");
  config.quality = kQuality;
  config.alpha_quality = 100;
  config.alpha_compression = 1;
  config.use_sharp_yuv = 1;
  config.method = 4;

  // Colour under fully transparent pixels is cleared in a copy, so it does not reach the encoder
  // and the caller's image stays as it was.
  Image clean = image;
  for (size_t i = 0; i < clean.rgba.size(); i += 4) {
    if (clean.rgba[i + 3] == 0) clean.rgba[i] = clean.rgba[i + 1] = clean.rgba[i + 2] = 0;
  }
  WebpPicture picture;
  // Keeps the import in ARGB, which leaves the conversion to YUV to WebPEncode, where
  // use_sharp_yuv applies.
  picture.pic.use_argb = 1;
  picture.pic.width = image.width;
  picture.pic.height = image.height;
  if (!WebPPictureImportRGBA(&picture.pic, clean.rgba.data(), image.width * 4)) Fail(path, "cannot import pixels");
  WebpMemory memory;
  picture.pic.writer = WebPMemoryWrite;
  picture.pic.custom_ptr = &memory.writer;
  if (!WebPEncode(&config, &picture.pic)) {
    Fail(path, "WebP encoding failed (error " + std::to_string(picture.pic.error_code) + ")");
  }
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(memory.writer.mem), static_cast<std::streamsize>(memory.writer.size));
  if (!out) Fail(path, "cannot write");
}

Image ReadWebp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot read");
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0;
  int h = 0;
  // The header gives the size first, so that the image can be allocated to fit before decoding
  // into it.
  if (!WebPGetInfo(data.data(), data.size(), &w, &h)) Fail(path, "not a WebP file");
  Image image(w, h);
  if (WebPDecodeRGBAInto(data.data(), data.size(), image.rgba.data(), image.rgba.size(), w * 4) == nullptr) {
    Fail(path, "damaged WebP file");
  }
  return image;
}

Plane AlphaOf(const Image& image) {
  Plane p(image.width, image.height);
  for (size_t i = 0; i < p.v.size(); ++i) p.v[i] = image.rgba[i * 4 + 3] / 255.0f;
  return p;
}

void Blur(Plane& plane, double sigma) {
  // Too narrow to matter, and a sigma of 0 would divide by zero below.
  if (sigma <= 0.01) return;
  // Three sigmas each way: sigma 2 gives radius 6 and 13 weights.
  const int radius = static_cast<int>(std::ceil(sigma * 3));
  std::vector<float> kernel(2 * radius + 1);
  float sum = 0;
  for (int i = -radius; i <= radius; ++i) {
    kernel[i + radius] = static_cast<float>(std::exp(-0.5 * i * i / (sigma * sigma)));
    sum += kernel[i + radius];
  }
  for (float& k : kernel) k /= sum;
  const int w = plane.width;
  const int h = plane.height;
  std::vector<float> tmp(plane.v.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float acc = 0;
      // The window is cut at the border without rescaling the weights, which is how the outside
      // comes to count as 0.
      for (int i = std::max(-radius, -x); i <= std::min(radius, w - 1 - x); ++i) {
        acc += kernel[i + radius] * plane.At(x + i, y);
      }
      tmp[static_cast<size_t>(y) * w + x] = acc;
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float acc = 0;
      for (int i = std::max(-radius, -y); i <= std::min(radius, h - 1 - y); ++i) {
        acc += kernel[i + radius] * tmp[static_cast<size_t>(y + i) * w + x];
      }
      plane.At(x, y) = acc;
    }
  }
}

Plane DistanceToShape(const Plane& plane) {
  const int w = plane.width;
  const int h = plane.height;
  Plane out(w, h);
  const int n = std::max(w, h);
  std::vector<float> f(n);
  std::vector<float> d(n);
  std::vector<int> v(n);
  std::vector<float> z(n + 1);
  // Columns first, then rows, on squared distances.
  for (int x = 0; x < w; ++x) {
    f.resize(h);
    d.resize(h);
    for (int y = 0; y < h; ++y) f[y] = plane.At(x, y) >= 0.5f ? 0 : kFar;
    Distance1D(f, d, v, z);
    for (int y = 0; y < h; ++y) out.At(x, y) = d[y];
  }
  for (int y = 0; y < h; ++y) {
    f.resize(w);
    d.resize(w);
    for (int x = 0; x < w; ++x) f[x] = out.At(x, y);
    Distance1D(f, d, v, z);
    // The root waits until both passes are done because squares add: 3 across and 4 down give 9 +
    // 16 = 25, so 5. A plane with no shape pixel gives 1e10 everywhere.
    for (int x = 0; x < w; ++x) out.At(x, y) = std::sqrt(d[x]);
  }
  return out;
}

Image Pad(const Image& image, int pad) {
  Image out(image.width + 2 * pad, image.height + 2 * pad);
  for (int y = 0; y < image.height; ++y) {
    std::copy_n(image.At(0, y), static_cast<size_t>(image.width) * 4, out.At(pad, y + pad));
  }
  return out;
}

// `top` is indexed by the length of `bottom`, so the sizes must match. White at alpha 51 over
// opaque black has ta = 0.2 and a = 1, and gives 51 in each colour channel.
void Over(Image& bottom, const Image& top) {
  for (size_t i = 0; i < bottom.rgba.size(); i += 4) {
    const double ta = top.rgba[i + 3] / 255.0;
    const double ba = bottom.rgba[i + 3] / 255.0;
    const double a = ta + ba * (1 - ta);
    // Both pixels are clear; the division by `a` below would fail.
    if (a <= 0) {
      std::fill_n(&bottom.rgba[i], 4, 0);
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      bottom.rgba[i + c] = ToByte((top.rgba[i + c] * ta + bottom.rgba[i + c] * ba * (1 - ta)) / a);
    }
    bottom.rgba[i + 3] = ToByte(a * 255);
  }
}

Image Fill(const Plane& alpha, const uint8_t colour[3], double opacity) {
  Image out(alpha.width, alpha.height);
  for (size_t i = 0; i < alpha.v.size(); ++i) {
    const uint8_t a = ToByte(std::clamp(alpha.v[i], 0.0f, 1.0f) * opacity * 255);
    // Alpha that rounds to 0 leaves the pixel without colour, as Image asks.
    if (a == 0) continue;
    out.rgba[i * 4] = colour[0];
    out.rgba[i * 4 + 1] = colour[1];
    out.rgba[i * 4 + 2] = colour[2];
    out.rgba[i * 4 + 3] = a;
  }
  return out;
}

}  // namespace bake
