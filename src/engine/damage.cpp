#include "engine/damage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// The most texels a pixel may span for a quad's clear texels to be left out of its bounds: sampled
// no smaller than this, a pixel reads only the first two levels (see Texture::opaqueRect), with room
// for how a rasterizer rounds the level.
constexpr float kOpaqueScale = 1.4f;

// FNV-1a over whole 64-bit words: a hash, not a checksum, for telling a look from the last one.
class Hash {
 public:
  void Add(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
      uint64_t word = 0;
      std::memcpy(&word, p + i, 8);
      Mix(word);
    }
    if (i < bytes) {
      uint64_t word = 0;
      std::memcpy(&word, p + i, bytes - i);
      Mix(word);
    }
  }
  template <class T>
  void Add(const T& value) {
    Add(&value, sizeof value);
  }
  uint64_t value() const { return value_; }

 private:
  void Mix(uint64_t word) {
    value_ ^= word;
    value_ *= 0x100000001b3ull;
    value_ ^= value_ >> 29;
  }
  uint64_t value_ = 0xcbf29ce484222325ull;
};

uint64_t Look(const DrawList& list, const DrawList::Item& item) {
  const DrawKey& k = item.key;
  Hash h;
  h.Add(reinterpret_cast<uintptr_t>(k.texture));
  if (k.texture != nullptr) {
    h.Add(k.texture->stamp());
    h.Add(k.texture->deviceId != 0);  // a device draws nothing of a picture that has not arrived
  }
  const uint32_t flags = static_cast<uint32_t>(k.blend) | static_cast<uint32_t>(k.mask) << 4 |
                         static_cast<uint32_t>(k.greyscale) << 8 | static_cast<uint32_t>(k.writesMask) << 9 |
                         static_cast<uint32_t>(k.erasesMask) << 10 | static_cast<uint32_t>(k.lastsTheFrame) << 11 |
                         static_cast<uint32_t>(k.screenSpace) << 12;
  h.Add(flags);
  h.Add(k.sortingLayer);
  h.Add(k.sortingOrder);
  h.Add(k.depth);
  h.Add(k.alphaCutoff);
  h.Add(list.vertices().data() + item.first, sizeof(DrawVertex) * item.count);
  return h.value();
}

// Where a quad's texture is not clear, as the corners of that part of the quad; false when the
// quad does not map its texture plainly (a rectangle of it, no smaller than half size) or shows
// all of it.
bool OpaquePart(const DrawVertex* v, const Texture& texture, Vec3 (&part)[4]) {
  const Vec4 o = texture.opaqueRect();
  const Vec2 uv0 = v[0].uv, uv1 = v[1].uv, uv3 = v[5].uv;
  const Vec3 p0 = v[0].position, along = v[1].position - p0, across = v[5].position - p0;
  if (glm::length(v[2].position - (p0 + along + across)) > 1e-4f * (glm::length(along) + glm::length(across)))
    return false;  // not a parallelogram
  const Vec2 du = uv1 - uv0, dv = uv3 - uv0;
  // Which way each side runs in the texture: s along u and t along v, or the other way round.
  const bool straight = du.y == 0 && dv.x == 0 && du.x != 0 && dv.y != 0;
  const bool turned = du.x == 0 && dv.y == 0 && du.y != 0 && dv.x != 0;
  if (!straight && !turned) return false;
  const auto range = [](float start, float step, float low, float high, float& a, float& b) {
    a = (low - start) / step;
    b = (high - start) / step;
    if (a > b) std::swap(a, b);
    a = std::max(a, 0.0f);
    b = std::min(b, 1.0f);
  };
  float s0 = 0, s1 = 0, t0 = 0, t1 = 0;
  if (straight) {
    range(uv0.x, du.x, o.x, o.z, s0, s1);
    range(uv0.y, dv.y, o.y, o.w, t0, t1);
  } else {
    range(uv0.y, du.y, o.y, o.w, s0, s1);
    range(uv0.x, dv.x, o.x, o.z, t0, t1);
  }
  if (s0 <= 0 && s1 >= 1 && t0 <= 0 && t1 >= 1) return false;
  if (s1 < s0 || t1 < t0) s0 = s1 = t0 = t1 = 0;  // clear throughout: a point
  part[0] = p0 + s0 * along + t0 * across;
  part[1] = p0 + s1 * along + t0 * across;
  part[2] = p0 + s1 * along + t1 * across;
  part[3] = p0 + s0 * along + t1 * across;
  return true;
}

// Texels a pixel of the quad spans at most along either side, with `toScreen` to pixels.
float TexelsAPixel(const DrawVertex* v, const Texture& texture, const Mat4& toScreen) {
  const auto pixels = [&toScreen](Vec3 a, Vec3 b) {
    const Vec4 pa = toScreen * Vec4(a, 1.0f), pb = toScreen * Vec4(b, 1.0f);
    return glm::length(Vec2(pa) / pa.w - Vec2(pb) / pb.w);
  };
  const Vec2 size{static_cast<float>(texture.width()), static_cast<float>(texture.height())};
  const float along = pixels(v[0].position, v[1].position), across = pixels(v[0].position, v[5].position);
  if (along <= 0 || across <= 0) return std::numeric_limits<float>::max();
  return std::max(glm::length((v[1].uv - v[0].uv) * size) / along, glm::length((v[5].uv - v[0].uv) * size) / across);
}

// The pixels an item may touch, clamped to the screen; empty when it lies off it or draws nothing:
// its colour clear throughout, or only the clear parts of its texture shown (transparent texels
// change no pixel in any of the blend modes).
PixelRect Bounds(const DrawList& list, const DrawList::Item& item, const Mat4& toScreen, int width, int height,
                 QuadShape& shape) {
  shape.quad = false;
  Vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
  const DrawVertex* v = list.vertices().data() + item.first;
  const auto add = [&](const Vec3& position) {
    const Vec4 p = toScreen * Vec4(position, 1.0f);
    low = glm::min(low, Vec2(p) / p.w);
    high = glm::max(high, Vec2(p) / p.w);
  };
  const DrawKey& k = item.key;
  const bool masked = k.writesMask || k.mask != MaskInteraction::None;
  bool visible = masked;
  for (uint32_t i = 0; i < item.count && !visible; ++i) visible = v[i].color.a > 0;
  if (!visible) return {};
  // Where its texture is clear, a quad drawn no smaller than half size draws nothing: only the rest
  // counts. Masks keep all of their quads (the device merges and cuts them by their quads).
  const Texture* texture = k.texture;
  const bool byTexture = texture != nullptr && !masked && texture->deviceId != 0 && item.count % 6 == 0;
  for (uint32_t q = 0; q < item.count; q += (byTexture ? 6 : item.count)) {
    Vec3 part[4];
    if (byTexture && TexelsAPixel(v + q, *texture, toScreen) <= kOpaqueScale && OpaquePart(v + q, *texture, part)) {
      for (const Vec3& p : part) add(p);
    } else {
      for (uint32_t i = q; i < (byTexture ? q + 6 : item.count); ++i) add(v[i].position);
      if (item.count == 6) {
        part[0] = v[0].position;
        part[1] = v[1].position;
        part[2] = v[2].position;
        part[3] = v[5].position;
      }
    }
    // A lone quad (or the part of it that shows) keeps its corners: turned off the pixel rows, it
    // reaches far fewer tiles than its bounds do.
    if (item.count == 6 && !masked) {
      for (int k = 0; k < 4; ++k) {
        const Vec4 p = toScreen * Vec4(part[k], 1.0f);
        shape.corners[k] = Vec2(p) / p.w;
      }
      const Vec2* c = shape.corners.data();
      const float size = glm::length(c[1] - c[0]) + glm::length(c[3] - c[0]);
      shape.quad = glm::length(c[2] - (c[1] + c[3] - c[0])) <= 1e-3f * std::max(1.0f, size) &&
                   std::abs(Cross(c[1] - c[0], c[3] - c[0])) > 1.0f;
    }
  }
  if (!(low.x <= high.x && low.y <= high.y)) return {};  // no vertices, or not a number
  const auto clampTo = [](float value, int most) {
    return static_cast<int>(std::clamp(value, -1.0f, static_cast<float>(most) + 1.0f));
  };
  const float m = FrameDamage::kMarginPixels;
  PixelRect r{clampTo(std::floor(low.x - m), width), clampTo(std::floor(low.y - m), height),
              clampTo(std::ceil(high.x + m), width), clampTo(std::ceil(high.y + m), height)};
  r.x0 = std::max(r.x0, 0);
  r.y0 = std::max(r.y0, 0);
  r.x1 = std::min(r.x1, width);
  r.y1 = std::min(r.y1, height);
  return r.Empty() ? PixelRect{} : r;
}

}  // namespace

namespace {

// A quad of the list as DrawList::Quad lays it out (corners 0 1 2, then 0 2 3), its corners in
// pixels in order round it; false for anything else.
bool QuadCorners(const DrawList& list, const DrawList::Item& item, uint32_t at, const Mat4& toScreen, Vec2 (&c)[4]) {
  const DrawVertex* v = list.vertices().data() + item.first + at;
  if (v[3].position != v[0].position || v[4].position != v[2].position) return false;
  for (int k = 0; k < 4; ++k) {
    const Vec4 p = toScreen * Vec4(v[k == 3 ? 5 : k].position, 1.0f);
    c[k] = Vec2(p) / p.w;
  }
  return true;
}

constexpr float kTolerance = 1e-3f;  // pixels, or of a texture's width
bool Same(float a, float b) { return std::abs(a - b) <= kTolerance; }

// Whether the corners run along the pixel rows and columns.
bool AlongPixels(const Vec2 (&c)[4]) {
  return (Same(c[0].y, c[1].y) && Same(c[1].x, c[2].x) && Same(c[2].y, c[3].y) && Same(c[3].x, c[0].x)) ||
         (Same(c[0].x, c[1].x) && Same(c[1].y, c[2].y) && Same(c[2].x, c[3].x) && Same(c[3].y, c[0].y));
}

}  // namespace

namespace {

// The side of the texture that an edge from texture coordinate `a` to `b` runs along; 0: none.
uint8_t SideOf(Vec2 a, Vec2 b) {
  if (Same(a.x, 0) && Same(b.x, 0)) return Texture::kLeft;
  if (Same(a.x, 1) && Same(b.x, 1)) return Texture::kRight;
  if (Same(a.y, 0) && Same(b.y, 0)) return Texture::kBottom;
  if (Same(a.y, 1) && Same(b.y, 1)) return Texture::kTop;
  return 0;
}

}  // namespace

Mat4 ToScreen(const DrawKey& key, const Mat4& viewProjection, int width, int height) {
  if (key.screenSpace) return Mat4(1.0f);
  const Vec3 half{0.5f * static_cast<float>(width), 0.5f * static_cast<float>(height), 1.0f};
  return glm::translate(Mat4(1.0f), half) * glm::scale(Mat4(1.0f), half) * viewProjection;
}

bool PlainParallelogram(const std::array<const DrawVertex*, 4>& d) {
  const Vec3 across = d[1]->position - d[0]->position, up = d[3]->position - d[0]->position;
  const float size = std::max({1e-6f, glm::length(across), glm::length(up)});
  return glm::length(d[2]->position - (d[1]->position + up)) <= 1e-4f * size &&
         glm::all(glm::lessThanEqual(glm::abs(d[2]->uv - (d[1]->uv + d[3]->uv - d[0]->uv)), Vec2(1e-5f))) &&
         d[1]->color == d[0]->color && d[2]->color == d[0]->color && d[3]->color == d[0]->color;
}

bool HardEdges(const DrawList& list, const DrawList::Item& item, const Mat4& toScreen,
               std::vector<std::pair<Vec2, Vec2>>& edges, uint8_t* soft) {
  edges.clear();
  if (soft != nullptr) *soft = 0;
  if (item.key.writesMask) return true;
  if (item.count % 6 != 0) return true;
  const Texture* texture = item.key.texture;
  const uint8_t clear = texture != nullptr ? texture->clearSides() : 0;
  const DrawVertex* v = list.vertices().data() + item.first;
  // A lone quad drawn plainly may take soft edges where its hard edges run along
  // the sides of its texture (its filtering then reads no texel beyond them) or it has no texture.
  const DrawKey& k = item.key;
  bool canSoften = item.count == 6 && !k.greyscale;
  uint8_t sides = 0;
  for (uint32_t q = 0; q < item.count; q += 6) {
    Vec2 c[4];
    if (!QuadCorners(list, item, q, toScreen, c)) return true;
    if (AlongPixels(c)) continue;
    const std::array<const DrawVertex*, 4> d{&v[q], &v[q + 1], &v[q + 2], &v[q + 5]};
    if (canSoften) canSoften = PlainParallelogram(d);
    for (int corner = 0; corner < 4; ++corner) {
      const int next = (corner + 1) % 4;
      const uint8_t side = SideOf(d[corner]->uv, d[next]->uv);
      if (side != 0 && (clear & side) != 0) continue;  // the texture's own clear side
      if (texture != nullptr && side == 0) canSoften = false;
      edges.emplace_back(c[corner], c[next]);
      sides |= static_cast<uint8_t>(1u << corner);
    }
  }
  if (soft != nullptr && canSoften) {
    *soft = sides;
    edges.clear();
  }
  return false;
}

bool NeedsMultisampling(const DrawList& list, const DrawList::Item& item, const Mat4& toScreen) {
  std::vector<std::pair<Vec2, Vec2>> edges;
  uint8_t soft = 0;
  return HardEdges(list, item, toScreen, edges, &soft) || !edges.empty();
}

PixelRect PixelRect::Join(const PixelRect& o) const {
  if (o.Empty()) return *this;
  if (Empty()) return o;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void FrameDamage::FindBase(size_t items) {
  const size_t tiles = damaged_.size();
  // Where the base stops in each tile: at the first item there that moved lately, or a mask (the
  // base keeps no stencil), or anything drawn inside masks.
  split_.assign(tiles, static_cast<uint32_t>(items));
  for (const Record& r : next_)
    if (r.quiet < kSettledFrames || r.masked)
      ForTiles(r.bounds, [&](size_t t) { split_[t] = std::min(split_[t], r.at); });
  // What the base must hold in each drawn plain tile: the items before the split there, in order.
  // Nothing where all of the tile has settled (it is drawn once, directly) or nothing has.
  prefix_.assign(tiles, 0);
  std::vector<const Record*> inOrder(next_.size());
  for (const Record& r : next_) inOrder[r.at] = &r;
  for (const Record* r : inOrder)
    ForTiles(r->bounds, [&](size_t t) {
      if (!damaged_[t] || multisampled_[t] || r->at >= split_[t] || split_[t] >= items) return;
      Hash h;
      h.Add(prefix_[t]);
      h.Add(r->serial);
      h.Add(r->ordinal);
      h.Add(r->look);
      h.Add(r->bounds);
      prefix_[t] = h.value() == 0 ? 1 : h.value();
    });
}

PixelRect FrameDamage::Blocks(const PixelRect& r) const {
  if (r.Empty()) return r;
  constexpr int kBlock = kBlockTiles * kTilePixels;
  return {r.x0 / kBlock * kBlock, r.y0 / kBlock * kBlock, std::min(width_, (r.x1 + kBlock - 1) / kBlock * kBlock),
          std::min(height_, (r.y1 + kBlock - 1) / kBlock * kBlock)};
}

void FrameDamage::MarkAlong(Vec2 a, Vec2 b) {
  // Points along the edge no further apart than a tile, each with the margin round it.
  const float m = kMarginPixels;
  const int steps = 1 + static_cast<int>(std::ceil(glm::length(b - a) / (0.5f * kTilePixels)));
  for (int i = 0; i <= steps; ++i) {
    const Vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
    const PixelRect r{std::max(0, static_cast<int>(std::floor(p.x - m))),
                      std::max(0, static_cast<int>(std::floor(p.y - m))),
                      std::min(width_, static_cast<int>(std::ceil(p.x + m))),
                      std::min(height_, static_cast<int>(std::ceil(p.y + m)))};
    if (!r.Empty()) Mark(multisampled_, Blocks(r));
  }
}

void FrameDamage::Mark(std::vector<uint8_t>& tiles, const PixelRect& r) const {
  ForTiles(r, [&tiles](size_t t) { tiles[t] = 1; });
}

void FrameDamage::MarkItem(const Record& r) {
  if (!r.shape.quad) {
    Mark(damaged_, r.bounds);
    return;
  }
  // The tiles of its bounds that the quad, widened by the margin, reaches: a tile lies apart from
  // it where the two lie apart along the normal of one of the quad's sides.
  const auto& c = r.shape.corners;
  const Vec2 normals[2] = {{c[0].y - c[1].y, c[1].x - c[0].x}, {c[0].y - c[3].y, c[3].x - c[0].x}};
  float low[2], high[2], margin[2];
  for (int n = 0; n < 2; ++n) {
    low[n] = high[n] = glm::dot(normals[n], c[0]);
    for (int k = 1; k < 4; ++k) {
      low[n] = std::min(low[n], glm::dot(normals[n], c[k]));
      high[n] = std::max(high[n], glm::dot(normals[n], c[k]));
    }
    margin[n] = kMarginPixels * glm::length(normals[n]);
  }
  // Bounds lie within the screen.
  ForTiles(r.bounds, [&](size_t t) {
    const auto x0 = static_cast<float>(static_cast<int>(t % columns_) * kTilePixels);
    const auto y0 = static_cast<float>(static_cast<int>(t / columns_) * kTilePixels);
    const float x1 = std::min(x0 + kTilePixels, static_cast<float>(r.bounds.x1));
    const float y1 = std::min(y0 + kTilePixels, static_cast<float>(r.bounds.y1));
    for (int n = 0; n < 2; ++n) {
      const float a = normals[n].x * x0, b = normals[n].x * x1, d = normals[n].y * y0, e = normals[n].y * y1;
      const float least = std::min(a, b) + std::min(d, e), most = std::max(a, b) + std::max(d, e);
      if (most < low[n] - margin[n] || least > high[n] + margin[n]) return;
    }
    damaged_[t] = 1;
  });
}

std::vector<Region> FrameDamage::Regions(const std::vector<uint8_t>& marked, bool fromBase) const {
  // How a marked tile is drawn: multisampled, or plain from the start, or plain over the base.
  const auto kindOf = [&](size_t t) {
    Region k;
    k.multisampled = multisampled_[t] != 0;
    if (fromBase && !k.multisampled && prefix_[t] != 0) {
      k.from = split_[t];
      k.rebuild = base_[t] != prefix_[t];
    }
    return k;
  };
  const auto sameKind = [](const Region& a, const Region& b) {
    return a.multisampled == b.multisampled && a.from == b.from && a.rebuild == b.rebuild;
  };
  // Runs of marked tiles of one kind along each row; a run that continues one of the row below,
  // the same columns and kind, makes that rectangle taller.
  std::vector<Region> regions;
  std::vector<size_t> below, here;  // regions that end at the row below, and at this row
  for (int row = 0; row < rows_; ++row) {
    here.clear();
    for (int column = 0; column < columns_;) {
      const size_t at = static_cast<size_t>(row) * columns_ + column;
      if (!marked[at]) {
        ++column;
        continue;
      }
      const Region kind = kindOf(at);
      int end = column + 1;
      while (end < columns_ && marked[at + (end - column)] && sameKind(kindOf(at + (end - column)), kind)) ++end;
      const PixelRect r{column * kTilePixels, row * kTilePixels, std::min(end * kTilePixels, width_),
                        std::min((row + 1) * kTilePixels, height_)};
      const auto continued = std::find_if(below.begin(), below.end(), [&](size_t i) {
        return sameKind(regions[i], kind) && regions[i].rect.x0 == r.x0 && regions[i].rect.x1 == r.x1;
      });
      if (continued != below.end()) {
        regions[*continued].rect.y1 = r.y1;
        here.push_back(*continued);
      } else {
        Region region = kind;
        region.rect = r;
        regions.push_back(region);
        here.push_back(regions.size() - 1);
      }
      column = end;
    }
    std::swap(below, here);
  }
  // One kind after the other, so that a device switches between its targets once a frame.
  std::partition(regions.begin(), regions.end(), [](const Region& r) { return !r.multisampled; });
  return regions;
}

Redraw FrameDamage::Whole() const {
  return {true, Regions(std::vector<uint8_t>(static_cast<size_t>(columns_) * rows_, 1), false)};
}

Redraw FrameDamage::Update(const DrawList& list, const Mat4& viewProjection, int width, int height, Color clear,
                           bool antialias) {
  const bool sameFrame = valid_ && width == width_ && height == height_ && viewProjection == viewProjection_ &&
                         clear == clear_ && antialias == antialias_;
  width_ = width;
  height_ = height;
  columns_ = (width + kTilePixels - 1) / kTilePixels;
  rows_ = (height + kTilePixels - 1) / kTilePixels;
  const size_t tiles = static_cast<size_t>(columns_) * rows_;
  std::swap(multisampled_, lastMultisampled_);
  multisampled_.assign(tiles, 0);
  damaged_.assign(tiles, sameFrame ? 0 : 1);

  const auto& items = list.items();
  bounds_.clear();
  softSides_.clear();
  next_.clear();
  next_.reserve(items.size());
  const Mat4 world = ToScreen(DrawKey{}, viewProjection, width, height);
  const Mat4 screen(1.0f);
  for (const auto& item : items) {
    const Mat4& toScreen = item.key.screenSpace ? screen : world;
    QuadShape shape;
    bounds_.push_back(Bounds(list, item, toScreen, width, height, shape));
    uint8_t soft = 0;
    if (antialias) {
      if (HardEdges(list, item, toScreen, edges_, &soft))
        Mark(multisampled_, Blocks(bounds_.back()));
      else
        for (const auto& [a, b] : edges_) MarkAlong(a, b);
    }
    softSides_.push_back(soft);
    // The ordinal holds the place in the list until the records are in order of serial.
    const bool masked = item.key.writesMask || item.key.mask == MaskInteraction::VisibleInsideMask;
    next_.push_back({.serial = item.key.serial,
                     .ordinal = static_cast<uint32_t>(next_.size()),
                     .look = Look(list, item),
                     .bounds = bounds_.back(),
                     .at = static_cast<uint32_t>(next_.size()),
                     .masked = masked,
                     .shape = shape});
  }
  std::sort(next_.begin(), next_.end());
  for (size_t i = 0; i < next_.size(); ++i)
    next_[i].ordinal = i > 0 && next_[i].serial == next_[i - 1].serial ? next_[i - 1].ordinal + 1 : 0;

  if (sameFrame) {
    // A tile that changes its kind is drawn again the new way.
    for (size_t t = 0; t < tiles; ++t)
      if (multisampled_[t] != lastMultisampled_[t]) damaged_[t] = 1;
    // Both lists are in order of serial and ordinal: walk them side by side.
    size_t a = 0, b = 0;
    bool maskChanged = false;
    while (a < last_.size() || b < next_.size()) {
      if (b == next_.size() || (a < last_.size() && last_[a] < next_[b])) {
        maskChanged = maskChanged || last_[a].masked;
        MarkItem(last_[a++]);  // gone
      } else if (a == last_.size() || next_[b] < last_[a]) {
        maskChanged = maskChanged || next_[b].masked;
        MarkItem(next_[b++]);  // new
      } else {
        if (last_[a].look != next_[b].look || last_[a].bounds != next_[b].bounds) {
          maskChanged = maskChanged || last_[a].masked || next_[b].masked;
          MarkItem(last_[a]);
          MarkItem(next_[b]);
        } else {
          next_[b].quiet = std::min(last_[a].quiet + 1, kSettledFrames);
        }
        ++a;
        ++b;
      }
    }
    // The device merges masks and cuts what shows inside them by all of the frame's masks, so
    // that a change to one may move the pixels of all of them a little.
    if (maskChanged)
      for (const std::vector<Record>* records : {&last_, &next_})
        for (const Record& r : *records)
          if (r.masked) Mark(damaged_, r.bounds);
  }
  // A multisampled block is drawn whole or not at all.
  for (int row = 0; row < rows_; row += kBlockTiles)
    for (int column = 0; column < columns_; column += kBlockTiles) {
      const size_t corner = static_cast<size_t>(row) * columns_ + column;
      if (!multisampled_[corner]) continue;
      const PixelRect block =
          Blocks({column * kTilePixels, row * kTilePixels, column * kTilePixels + 1, row * kTilePixels + 1});
      bool any = false;
      for (int r = row; r < std::min(rows_, row + kBlockTiles) && !any; ++r)
        for (int c = column; c < std::min(columns_, column + kBlockTiles) && !any; ++c)
          any = damaged_[static_cast<size_t>(r) * columns_ + c] != 0;
      if (any) Mark(damaged_, block);
    }
  if (!sameFrame) base_.assign(tiles, 0);  // what the base holds shows otherwise now
  FindBase(list.items().size());
  Redraw redraw;
  redraw.whole = std::all_of(damaged_.begin(), damaged_.end(), [](uint8_t d) { return d != 0; });
  // A frame that draws all of the screen draws it from the start and leaves the base as it is: its
  // tiles would otherwise come in as many kinds as the base has splits, each drawn with every batch
  // that reaches it, and the base's part once more. A software rasterizer keeps its whole drawing
  // state, tens of kilobytes, for each of those draws until the frame is done. The frames after it
  // make the base where they draw again.
  redraw.regions = Regions(damaged_, !redraw.whole);
  if (!redraw.whole)
    for (size_t t = 0; t < tiles; ++t)
      if (damaged_[t] && !multisampled_[t] && prefix_[t] != 0) base_[t] = prefix_[t];
  valid_ = true;
  viewProjection_ = viewProjection;
  clear_ = clear;
  antialias_ = antialias;
  std::swap(last_, next_);
  return redraw;
}

}  // namespace engine
