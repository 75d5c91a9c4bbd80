/*
 * Cuts a picture into interlocking pieces and writes each one with a dashed outline of its place.
 * BakeJigsaw reads the JSON source, draws the picture, calls CutJigsaw and stores the results with
 * their home positions, then a summary file for the whole puzzle. CutJigsaw first has MakeGrid lay
 * out the shared edges from the seed, then rasterises each piece's outline with cairo, divides
 * each pixel's alpha among the pieces and at last draws the outlines. Edge points are in picture
 * pixels throughout; TracePath shifts them into a piece's own rectangle.
 */
#include "jigsaw.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "error.h"

namespace bake {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxSide = 12;
constexpr double kOutlineWidth = 0.05;  // units
constexpr double kOutlineDash = 0.16;   // units
// Red, green and blue as fractions, the form that cairo takes.
constexpr std::array<double, 3> kInk{0x3b / 255.0, 0x2f / 255.0, 0x5c / 255.0};
// Opacities of the ink: faint inside the shape, stronger along the dashed line.
constexpr double kOutlineFill = 0.12;
constexpr double kOutlineLine = 0.5;

struct Point {
  double x = 0, y = 0;
};

// One shared edge as cubic Bézier points: start, then three points a segment. Both pieces
// beside it use these same points (one of them backwards), so that they meet without a seam.
using EdgePoints = std::vector<Point>;

// Unit-free draws from the seed, the same on every standard library.
class Draws {
 public:
  explicit Draws(unsigned seed) : engine_(seed) {}
  // Keeps the top 24 of 32 bits and divides by 2^24, so the result starts at `lo` and stays below
  // `hi` but for rounding. The standard fixes the sequence of mt19937 but not that of its
  // distributions, hence the arithmetic by hand.
  double Uniform(double lo, double hi) { return lo + (hi - lo) * ((engine_() >> 8) / 16777216.0); }
  bool Coin() { return (engine_() >> 31) != 0; }

 private:
  std::mt19937 engine_;
};

// A straight edge, or one with a round knob on a neck. `size` is the smaller cell side in
// pixels, so that knobs look alike on long and short edges; `side` (+1 or -1) chooses which
// neighbour gets the knob.
EdgePoints MakeEdge(Point a, Point b, bool straight, int side, double size, Draws& draws) {
  if (straight) return {a, a, b, b};
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const double ux = (b.x - a.x) / length;
  const double uy = (b.y - a.y) / length;
  // The direction turned by a right angle. For an edge running right, side +1 points down in the
  // image; for one running down, it points left.
  const double nx = -uy * side;
  const double ny = ux * side;
  // The knob's middle wanders by up to 6% of the cell side, so that neighbouring edges do not look
  // alike.
  const double centre = length / 2 + draws.Uniform(-0.06, 0.06) * size;
  const double wide = draws.Uniform(0.95, 1.1) * size;
  const double deep = draws.Uniform(0.95, 1.08) * size;
  // The knob in (along, across), in cell sides from the edge's middle; start and end are the corners.
  constexpr std::array<std::array<double, 2>, 11> kKnob{{{-0.22, 0},
                                                         {-0.04, 0},
                                                         {-0.08, 0.07},
                                                         {-0.11, 0.13},
                                                         {-0.18, 0.30},
                                                         {0, 0.30},
                                                         {0.18, 0.30},
                                                         {0.11, 0.13},
                                                         {0.08, 0.07},
                                                         {0.04, 0},
                                                         {0.22, 0}}};
  // Every third point lies on the curve and the two between are control points: the knob starts
  // from its neck at (-0.08, 0.07), peaks at (0, 0.30) and returns at (0.08, 0.07). With a cell
  // side of 100 and `deep` at 100, it stands 30 pixels out.
  EdgePoints points{a};
  for (const auto& [along, across] : kKnob) {
    const double t = centre + along * wide;
    const double n = across * deep;
    points.push_back({a.x + ux * t + nx * n, a.y + uy * t + ny * n});
  }
  points.push_back(b);
  return points;
}

// Each inner edge is stored once and read by the two pieces beside it. H takes rows up to and
// including `rows`, V takes columns up to and including `cols`.
struct Grid {
  int cols = 0, rows = 0;
  double cw = 0, ch = 0;
  std::vector<EdgePoints> horizontal;  // (rows + 1) x cols, left to right
  std::vector<EdgePoints> vertical;    // rows x (cols + 1), top to bottom

  const EdgePoints& H(int row, int col) const { return horizontal[static_cast<size_t>(row) * cols + col]; }
  const EdgePoints& V(int row, int col) const { return vertical[static_cast<size_t>(row) * (cols + 1) + col]; }
};

Grid MakeGrid(int width, int height, const JigsawSpec& spec) {
  Grid g;
  g.cols = spec.cols;
  g.rows = spec.rows;
  g.cw = static_cast<double>(width) / spec.cols;
  g.ch = static_cast<double>(height) / spec.rows;
  const double size = std::min(g.cw, g.ch);
  // One stream of draws feeds all the edges, horizontal ones first. The coin is tossed for border
  // edges too, though they do not use it. Any change in the order or number of draws gives an
  // existing seed a different puzzle.
  Draws draws(spec.seed);
  for (int r = 0; r <= g.rows; ++r) {
    for (int c = 0; c < g.cols; ++c) {
      const bool border = r == 0 || r == g.rows;
      g.horizontal.push_back(
          MakeEdge({c * g.cw, r * g.ch}, {(c + 1) * g.cw, r * g.ch}, border, draws.Coin() ? 1 : -1, size, draws));
    }
  }
  for (int r = 0; r < g.rows; ++r) {
    for (int c = 0; c <= g.cols; ++c) {
      const bool border = c == 0 || c == g.cols;
      g.vertical.push_back(
          MakeEdge({c * g.cw, r * g.ch}, {c * g.cw, (r + 1) * g.ch}, border, draws.Coin() ? 1 : -1, size, draws));
    }
  }
  return g;
}

// The piece's outline, clockwise in image coordinates: top, right, bottom backwards, left backwards.
EdgePoints Outline(const Grid& g, int row, int col) {
  EdgePoints out;
  // Leaves out the edge's first point in the direction of travel, because the outline already ends
  // there. A corner piece of a 2 x 2 puzzle has 1 + 3 + 12 + 12 + 3 = 31 points, which is ten
  // curves.
  auto append = [&out](const EdgePoints& edge, bool forwards) {
    if (forwards) {
      out.insert(out.end(), edge.begin() + 1, edge.end());
    } else {
      out.insert(out.end(), edge.rbegin() + 1, edge.rend());
    }
  };
  out.push_back(g.H(row, col).front());
  append(g.H(row, col), true);
  append(g.V(row, col + 1), true);
  append(g.H(row + 1, col), false);
  append(g.V(row, col), false);
  return out;
}

// Leaves the closed path current in `cr` for the caller to fill or stroke. Subtracting x0 and y0
// moves picture pixels into the piece's own surface.
void TracePath(cairo_t* cr, const EdgePoints& outline, int x0, int y0) {
  cairo_move_to(cr, outline[0].x - x0, outline[0].y - y0);
  for (size_t i = 1; i + 2 < outline.size(); i += 3) {
    cairo_curve_to(cr, outline[i].x - x0, outline[i].y - y0, outline[i + 1].x - x0, outline[i + 1].y - y0,
                   outline[i + 2].x - x0, outline[i + 2].y - y0);
  }
  cairo_close_path(cr);
}

// Owns a cairo surface and its context. `surface` must stay declared before `cr`, since members
// are initialised in that order and the context is made from it.
struct Surface {
  cairo_surface_t* surface;
  cairo_t* cr;
  Surface(cairo_format_t format, int w, int h)
      : surface(cairo_image_surface_create(format, w, h)), cr(cairo_create(surface)) {}
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  const unsigned char* Row(int y) {
    // Pending drawing must reach the memory before it is read. The stride may be larger than the
    // row's own bytes, so rows are found through it.
    cairo_surface_flush(surface);
    return cairo_image_surface_get_data(surface) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
  }
};

struct Cut {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  Plane coverage;  // over the piece's rectangle
};

}  // namespace

std::vector<JigsawPiece> CutJigsaw(const Image& picture, const JigsawSpec& spec, int ppu) {
  const Grid grid = MakeGrid(picture.width, picture.height, spec);
  // Room for the outline's line, half of which falls outside the shape, and for soft edge pixels.
  // At 50 pixels a unit it is ceil(2.5) + 1 = 4.
  const int pad = static_cast<int>(std::ceil(kOutlineWidth * ppu)) + 1;
  const int count = spec.cols * spec.rows;
  std::vector<Cut> cuts(count);
  std::vector<EdgePoints> outlines(count);
  // Total coverage of each picture pixel by all the masks. Along a seam the soft edges need not
  // add up to 1, so the shares below are divided by this total.
  Plane sum(picture.width, picture.height);

  for (int i = 0; i < count; ++i) {
    const int row = i / spec.cols;
    const int col = i % spec.cols;
    outlines[i] = Outline(grid, row, col);
    double lo_x = picture.width, lo_y = picture.height, hi_x = 0, hi_y = 0;
    // Control points are included. A Bézier curve stays within the hull of its points, so the box
    // holds the whole piece, perhaps with some room to spare.
    for (const Point& p : outlines[i]) {
      lo_x = std::min(lo_x, p.x);
      lo_y = std::min(lo_y, p.y);
      hi_x = std::max(hi_x, p.x);
      hi_y = std::max(hi_y, p.y);
    }
    Cut& cut = cuts[i];
    // The rectangle is cut to the picture, so pieces at the border have no padding on that side.
    cut.x0 = std::max(0, static_cast<int>(std::floor(lo_x)) - pad);
    cut.y0 = std::max(0, static_cast<int>(std::floor(lo_y)) - pad);
    cut.w = std::min(picture.width, static_cast<int>(std::ceil(hi_x)) + pad) - cut.x0;
    cut.h = std::min(picture.height, static_cast<int>(std::ceil(hi_y)) + pad) - cut.y0;
    Surface mask(CAIRO_FORMAT_A8, cut.w, cut.h);
    TracePath(mask.cr, outlines[i], cut.x0, cut.y0);
    cairo_fill(mask.cr);
    cut.coverage = Plane(cut.w, cut.h);
    for (int y = 0; y < cut.h; ++y) {
      const unsigned char* line = mask.Row(y);
      for (int x = 0; x < cut.w; ++x) {
        cut.coverage.At(x, y) = line[x] / 255.0f;
        sum.At(cut.x0 + x, cut.y0 + y) += line[x] / 255.0f;
      }
    }
  }

  // Share each pixel's alpha among the pieces that cover it, in whole numbers that add up
  // exactly (largest remainders first). A pixel that no mask reached goes to its cell's piece.
  std::vector<JigsawPiece> pieces(count);
  for (int i = 0; i < count; ++i) {
    pieces[i].col = i % spec.cols;
    pieces[i].row = i / spec.cols;
    pieces[i].x = cuts[i].x0;
    pieces[i].y = cuts[i].y0;
    pieces[i].image = Image(cuts[i].w, cuts[i].h);
  }
  struct Share {
    int piece;
    int alpha;
    float remainder;
  };
  std::vector<Share> shares;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* source = picture.At(x, y);
      if (source[3] == 0) continue;
      shares.clear();
      const float total = sum.At(x, y);
      // The rectangle of the cell's piece spans all four corners of the cell, so the pixel is
      // inside it. The limits on col and row catch a quotient that rounds up to the count.
      if (total <= 0) {
        const int col = std::min(spec.cols - 1, static_cast<int>(x / grid.cw));
        const int row = std::min(spec.rows - 1, static_cast<int>(y / grid.ch));
        shares.push_back({row * spec.cols + col, source[3], 0});
      } else {
        int given = 0;
        for (int i = 0; i < count; ++i) {
          const Cut& cut = cuts[i];
          if (x < cut.x0 || y < cut.y0 || x >= cut.x0 + cut.w || y >= cut.y0 + cut.h) continue;
          const float c = cut.coverage.At(x - cut.x0, y - cut.y0);
          if (c <= 0) continue;
          // With alpha 255 and two equal covers, each piece is due 127.5 and gets 127; the one
          // left over goes to the first in the list, making 128 and 127.
          const float exact = source[3] * c / total;
          const int whole = static_cast<int>(std::floor(exact));
          shares.push_back({i, whole, exact - whole});
          given += whole;
        }
        std::sort(shares.begin(), shares.end(),
                  [](const Share& a, const Share& b) { return a.remainder > b.remainder; });
        // Hands out what rounding down left over, one step at a time from the largest remainder,
        // and goes round again if need be.
        for (size_t k = 0; given < source[3] && !shares.empty(); k = (k + 1) % shares.size()) {
          ++shares[k].alpha;
          ++given;
        }
      }
      for (const Share& share : shares) {
        if (share.alpha == 0) continue;
        uint8_t* out = pieces[share.piece].image.At(x - cuts[share.piece].x0, y - cuts[share.piece].y0);
        // Each piece gets the full colour and a part of the alpha, as the colours are straight.
        std::copy_n(source, 3, out);
        out[3] = static_cast<uint8_t>(share.alpha);
      }
    }
  }

  for (int i = 0; i < count; ++i) {
    const Cut& cut = cuts[i];
    Surface board(CAIRO_FORMAT_ARGB32, cut.w, cut.h);
    TracePath(board.cr, outlines[i], cut.x0, cut.y0);
    cairo_set_source_rgba(board.cr, kInk[0], kInk[1], kInk[2], kOutlineFill);
    // Keeps the path for the stroke below; a plain cairo_fill would drop it.
    cairo_fill_preserve(board.cr);
    // A single entry serves for both dash and gap. The round caps add half the line width at each
    // end, so at 100 pixels a unit a dash of 16 looks 21 long and its gap 11.
    const double dash = kOutlineDash * ppu;
    cairo_set_dash(board.cr, &dash, 1, 0);
    cairo_set_line_width(board.cr, kOutlineWidth * ppu);
    cairo_set_line_join(board.cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(board.cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(board.cr, kInk[0], kInk[1], kInk[2], kOutlineLine);
    cairo_stroke(board.cr);
    Image outline(cut.w, cut.h);
    for (int y = 0; y < cut.h; ++y) {
      // In ARGB32 a pixel is one 32-bit number in the machine's byte order with alpha on top, so
      // shifts find the channels on any machine.
      const auto* line = reinterpret_cast<const uint32_t*>(board.Row(y));
      for (int x = 0; x < cut.w; ++x) {
        const uint32_t p = line[x];
        const uint32_t a = p >> 24;
        uint8_t* out = outline.At(x, y);
        out[3] = static_cast<uint8_t>(a);
        if (a == 0) continue;
        // Cairo's colours are premultiplied while Image wants them straight, so each is divided by
        // alpha with rounding: 30 at alpha 128 becomes (7650 + 64) / 128 = 60.
        for (int c = 0; c < 3; ++c)
          out[c] = static_cast<uint8_t>(std::min<uint32_t>(255, (((p >> (16 - 8 * c)) & 0xff) * 255 + a / 2) / a));
      }
    }
    pieces[i].outline = std::move(outline);
  }
  return pieces;
}

void BakeJigsaw(Context& context, const std::string& source) {
  const fs::path path = context.content / source;
  std::ifstream in(path);
  if (!in) Fail(path, "cannot read");
  context.inputs.insert(fs::absolute(path));
  JigsawSpec spec;
  // One handler covers broken JSON, missing keys and wrong types. Only the seed may be left out,
  // and it is then 1.
  try {
    const auto json = nlohmann::json::parse(in);
    spec.picture = json.at("picture").get<std::string>();
    spec.cols = json.at("cols").get<int>();
    spec.rows = json.at("rows").get<int>();
    spec.seed = json.value("seed", 1U);
  } catch (const nlohmann::json::exception& e) {
    Fail(path, std::string("needs \"picture\", \"cols\" and \"rows\": ") + e.what());
  }
  // Checked before any cutting, because the grid divides by both numbers.
  if (spec.cols < 1 || spec.rows < 1 || spec.cols > kMaxSide || spec.rows > kMaxSide) {
    Fail(path, "cols and rows must be 1 to " + std::to_string(kMaxSide));
  }
  DrawnPicture picture;
  try {
    picture = DrawPicture(context, spec.picture);
  } catch (const BakeError& e) {
    // Puts the jigsaw's path before the picture's own message, so that the error names the source
    // that asked for it.
    Fail(path, std::string("its picture: ") + e.what());
  }
  const Image& image = picture.image;
  const double unit_x = picture.root.width / image.width;  // units a pixel
  const double unit_y = picture.root.height / image.height;
  fs::path name = fs::path(source).filename();
  name.replace_extension();
  const std::string base = "pictures/jigsaw/" + name.string();
  const auto pieces = CutJigsaw(image, spec, picture.root.ppu);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const JigsawPiece& piece = pieces[i];
    // From the picture's centre to the piece's centre, with y turned to point up. In a picture 200
    // pixels and 2 units wide, a piece at x = 0 that is 120 wide has its home at (60 - 100) * 0.01
    // = -0.4.
    const double home_x = (piece.x + piece.image.width / 2.0 - image.width / 2.0) * unit_x;
    const double home_y = (image.height / 2.0 - (piece.y + piece.image.height / 2.0)) * unit_y;
    const nlohmann::json more = {{"home", {home_x, home_y}}, {"cell", {piece.col, piece.row}}};
    const double w = piece.image.width * unit_x;
    const double h = piece.image.height * unit_y;
    WritePicture(context, base + "/" + std::to_string(i), piece.image, w, h, 0.5, 0.5, picture.root.ppu, more.dump());
    // The outline has the same rectangle, size and home as its piece, so the two line up when both
    // are placed there.
    WritePicture(context, base + "/outline-" + std::to_string(i), piece.outline, w, h, 0.5, 0.5, picture.root.ppu,
                 more.dump());
  }
  const fs::path whole = context.out / (base + ".json");
  std::ofstream out(whole);
  out << nlohmann::json{{"size", {picture.root.width, picture.root.height}},
                        {"cols", spec.cols},
                        {"rows", spec.rows},
                        {"pieces", pieces.size()}}
             .dump()
      << '\n';
  if (!out) Fail(whole, "cannot write");
  context.outputs.push_back(whole);
}

}  // namespace bake
