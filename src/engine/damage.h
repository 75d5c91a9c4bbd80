// Which parts of the screen a frame's draw list changes from the frame before, so that a graphics
// device can keep its last picture and draw again only there, or not at all when nothing changed.
//
// Items are known by their renderer's serial and their place among that renderer's items; an item
// that appears, goes, or changes anything that shows (its key, its texture's pixels or arrival, a
// vertex) damages where it was and where it is now. Everything else drawn there is drawn again with
// it, in order, so that a region drawn again equals the same region drawn from scratch.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/render.h"

namespace engine {

/// Screen pixels, origin bottom left: columns [x0, x1), rows [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  int64_t Area() const { return Empty() ? 0 : static_cast<int64_t>(x1 - x0) * (y1 - y0); }
  bool Meets(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  /// The smallest rectangle holding both; an empty one adds nothing.
  PixelRect Join(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

/// A rectangle to draw, and whether it is drawn multisampled. A plain region may start from the
/// device's base picture: the list's items before `from`, drawn earlier and kept, with the items
/// from `from` on drawn over it. When `rebuild`, the base there does not hold them yet: the region
/// is drawn from the first item on, and the base made anew there for the frames to come.
struct Region {
  PixelRect rect;
  bool multisampled = false;
  uint32_t from = 0;  // 0: cleared and drawn from the first item on
  bool rebuild = false;
  bool operator==(const Region&) const = default;
};

/// What a frame must draw: rectangles apart from each other, the plain ones before the multisampled
/// ones, all of the screen when `whole`; none: the last picture stands as it is.
struct Redraw {
  bool whole = true;
  std::vector<Region> regions;
  bool Nothing() const { return regions.empty(); }
};

/// Where a lone quad draws, when it is a parallelogram: its corners in pixels, in order round it.
struct QuadShape {
  bool quad = false;  // otherwise only the item's bounds tell
  std::array<Vec2, 4> corners{};
};

class FrameDamage {
 public:
  /// Pixels round an item's corners that count as its own: a pixel its edge only grazes, its
  /// multisampled or filtered edge, and how far a mask's stencil may reach beside its quad.
  static constexpr int kMarginPixels = 4;
  /// The screen is drawn in square tiles of this many pixels a side. A tile is multisampled when
  /// an edge that needs it reaches it (see NeedsMultisampling); elsewhere the pictures' own soft
  /// edges do, at half the cost. Every frame, drawn whole or in
  /// part, draws each tile so, which keeps the two alike.
  static constexpr int kTilePixels = 16;
  /// Multisampled tiles come in square blocks of this many tiles a side, drawn whole: a software
  /// rasterizer may shade a multisampled edge a little differently where a region cuts across its
  /// own blocks of pixels, and whole blocks cut the same way every time.
  static constexpr int kBlockTiles = 4;
  /// Frames an item stays unchanged before it counts as settled. Where a tile is drawn again, the
  /// settled items at the bottom of it (up to the first that is not, or the first mask) come from
  /// the base picture instead of being drawn again each frame: the backdrop, and what stands still
  /// on it, under something that keeps moving.
  static constexpr uint32_t kSettledFrames = 15;
  /// Compares `list` (sorted), drawn with `viewProjection` onto a `width` x `height` screen cleared
  /// to `clear`, with the list of the last call, and keeps what it needs of it for the next.
  /// `antialias` asks for multisampled tiles where edges need them.
  Redraw Update(const DrawList& list, const Mat4& viewProjection, int width, int height, Color clear, bool antialias);
  /// The pixels each item of the list last given to Update may touch, in the list's order.
  const std::vector<PixelRect>& itemBounds() const { return bounds_; }
  /// The sides of each item of that list that are drawn with soft edges instead of multisampled
  /// ones (see HardEdges), in the list's order: bit k for the side of its quad from corner k to the
  /// next (bottom left, bottom right, top right, top left); 0 for most items.
  const std::vector<uint8_t>& softSides() const { return softSides_; }
  /// All of the last update's screen, each tile of the kind that update gave it, drawn from the start.
  Redraw Whole() const;
  /// The next update draws the whole screen: the kept picture is lost or in doubt.
  void Invalidate() { valid_ = false; }

 private:
  struct Record {
    uint64_t serial;
    uint32_t ordinal;  // among the items of its serial, in drawing order
    uint64_t look;     // a hash of everything about the item that shows
    PixelRect bounds;
    uint32_t at;         // its place in the list
    uint32_t quiet = 0;  // frames it has stayed as it is
    // A mask, or drawn inside masks: how the device cuts those may follow every mask of the frame.
    bool masked;
    QuadShape shape;
    auto operator<=>(const Record& o) const { return serial != o.serial ? serial <=> o.serial : ordinal <=> o.ordinal; }
    bool operator==(const Record& o) const { return serial == o.serial && ordinal == o.ordinal; }
  };
  /// The blocks of tiles a rectangle reaches, as one rectangle.
  PixelRect Blocks(const PixelRect& r) const;
  /// Finds, for each tile, where the base stops and what it must hold there.
  void FindBase(size_t items);
  /// Marks as multisampled the blocks that an edge from `a` to `b` (pixels) reaches.
  void MarkAlong(Vec2 a, Vec2 b);
  /// Calls `visit` with the index of each tile a rectangle reaches.
  template <class Visit>
  void ForTiles(const PixelRect& r, Visit visit) const {
    if (r.Empty()) return;
    for (int row = r.y0 / kTilePixels; row <= (r.y1 - 1) / kTilePixels && row < rows_; ++row)
      for (int column = r.x0 / kTilePixels; column <= (r.x1 - 1) / kTilePixels && column < columns_; ++column)
        visit(static_cast<size_t>(row) * columns_ + column);
  }
  /// Marks the tiles a rectangle reaches.
  void Mark(std::vector<uint8_t>& tiles, const PixelRect& r) const;
  /// Marks as damaged the tiles that an item may touch.
  void MarkItem(const Record& r);
  /// Rectangles of the marked tiles, each of one kind of tile; with `fromBase`, plain tiles start
  /// from the base picture where it holds something.
  std::vector<Region> Regions(const std::vector<uint8_t>& marked, bool fromBase) const;

  bool valid_ = false;
  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  Mat4 viewProjection_{0.0f};
  Color clear_{0, 0, 0, 0};
  bool antialias_ = false;
  std::vector<Record> last_, next_;  // in order of serial and ordinal
  std::vector<PixelRect> bounds_;
  std::vector<uint8_t> softSides_;
  std::vector<std::pair<Vec2, Vec2>> edges_;
  std::vector<uint8_t> multisampled_, lastMultisampled_, damaged_;  // a byte a tile, rows bottom first
  // A tile each: the place in the list of the first item that the base cannot hold there, what the
  // base must hold there (a hash of those items; 0: nothing), and what it holds.
  std::vector<uint32_t> split_;
  std::vector<uint64_t> prefix_, base_;
};

/// Where an item's vertices lie in pixels, drawn with `viewProjection` onto a `width` x `height`
/// screen: a screen-space item's lie there already.
Mat4 ToScreen(const DrawKey& key, const Mat4& viewProjection, int width, int height);
/// Whether a quad's corners (bottom left, bottom right, top right, top left) make a parallelogram,
/// its texture coordinates too, all of one colour: a quad that keeps its look when it is cut or
/// grown along its own edges, its texture coordinates and colour running on.
bool PlainParallelogram(const std::array<const DrawVertex*, 4>& corners);
/// Whether an item's edges need multisampling to look smooth: a mask's (the stencil has no soft
/// edge), and those of quads turned off the pixel rows and columns of the screen, but for edges that
/// run along a side of the texture whose own edge texels are clear, and for a quad drawn with soft
/// edges. `toScreen` maps a vertex's position to pixels.
bool NeedsMultisampling(const DrawList& list, const DrawList::Item& item, const Mat4& toScreen);
/// Where an item's edges need multisampling: true when all of it does (a mask, a shape that is
/// not quads); otherwise `edges` are its turned hard edges, from corner to corner in pixels.
/// Given `soft`, a lone plain quad (one parallelogram of one colour, not grey) whose hard edges all run along its
/// texture's sides, or that has no texture, is drawn instead with those edges soft: `soft` gets their sides (see
/// FrameDamage::softSides) and `edges` stays empty. A soft edge's pixels are covered as much as the quad covers them,
/// as a device that grows the quad by half a pixel there and fades it out across that pixel draws them.
bool HardEdges(const DrawList& list, const DrawList::Item& item, const Mat4& toScreen,
               std::vector<std::pair<Vec2, Vec2>>& edges, uint8_t* soft = nullptr);

}  // namespace engine
