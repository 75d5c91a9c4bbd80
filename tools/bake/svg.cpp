/*
 * Prepares SVG text for baking and draws it. Parameter values and Noto pictures are spliced in as
 * plain text, the root tag is read with regular expressions for size and options, and librsvg
 * parses and renders the result through cairo. The text steps hand on new strings and keep no
 * state; ExpandParameters has to run before ExpandNoto wherever a picture's name is itself a
 * parameter, since the lookup takes the name literally. Rasterize draws once into a new Image,
 * while an SvgDocument keeps its parsed handle and draws into a caller's cairo context. Bad input
 * ends in Fail with the source path, and the code after such a call relies on it not returning.
 */
#include "svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <regex>
#include <sstream>

#include "error.h"

namespace bake {
namespace {

// Group 1 is the name, with any prefix such as `xlink:` kept in it; group 2 is a double-quoted
// value and group 3 a single-quoted one.
const std::regex kAttribute(R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*(?:"([^"]*)"|'([^']*)'))re");

// The tag's own name is passed over because no `=` follows it. Values stay as written, entities
// included, and a repeated name keeps its last value.
std::map<std::string, std::string> Attributes(const std::string& tag) {
  std::map<std::string, std::string> out;
  for (auto it = std::sregex_iterator(tag.begin(), tag.end(), kAttribute); it != std::sregex_iterator(); ++it) {
    // Tests whether the group took part, not whether it is empty, so that `x=""` counts as a
    // double-quoted empty value.
    out[(*it)[1].str()] = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
  }
  return out;
}

// Commas count as blanks, so `0,0 200 100` gives four numbers. Reading stops at the first thing
// that is not a number, and empty text gives an empty list, so callers check the count.
std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::string s = text;
  for (char& c : s) {
    if (c == ',') c = ' ';
  }
  std::istringstream in(s);
  double v = 0;
  while (in >> v) out.push_back(v);
  return out;
}

// Escapes just the double quote, which a value taken from single quotes may hold. Values come raw
// from Attributes, so an `&amp;` in them is still escaped and must not be escaped twice.
std::string EscapeAttribute(const std::string& v) {
  std::string out;
  for (char c : v) {
    if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
  }
  return out;
}

// Finds the root `<svg ...>` start tag: [begin, end) of the tag text.
std::pair<size_t, size_t> RootTag(const std::string& text, const std::filesystem::path& source) {
  static const std::regex kRoot(R"(<svg\b[^>]*>)");
  std::smatch m;
  if (!std::regex_search(text, m, kRoot)) Fail(source, "no <svg> root element");
  return {static_cast<size_t>(m.position(0)), static_cast<size_t>(m.position(0) + m.length(0))};
}

// Frees the GError on leaving the scope, also when Fail leaves it by an exception. Message copies
// the text, so the string outlives the error.
struct GErrorHolder {
  GError* error = nullptr;
  ~GErrorHolder() {
    if (error != nullptr) g_error_free(error);
  }
  std::string Message() const { return error != nullptr ? error->message : "unknown error"; }
};

// An RsvgHandle is a GObject: it is released by dropping a reference, not by delete.
struct RsvgDeleter {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using RsvgPtr = std::unique_ptr<RsvgHandle, RsvgDeleter>;

RsvgPtr Parse(const std::string& text, const std::filesystem::path& source) {
  GErrorHolder err;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &err.error);
  if (handle == nullptr) Fail(source, "bad SVG: " + err.Message());
  return RsvgPtr(handle);
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

}  // namespace

// Replaces `{{ key }}`, blanks around the key ignored: with w = 5, `a{{ w }}b` becomes `a5b`. An
// unknown key fails instead of leaving a gap in the picture.
std::string ExpandParameters(const std::string& text, const Parameters& parameters,
                             const std::filesystem::path& source) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (true) {
    const size_t open = text.find("{{", pos);
    if (open == std::string::npos) break;
    const size_t close = text.find("}}", open + 2);
    if (close == std::string::npos) Fail(source, "unclosed parameter at offset " + std::to_string(open));
    std::string key = text.substr(open + 2, close - open - 2);
    while (!key.empty() && key.front() == ' ') key.erase(key.begin());
    while (!key.empty() && key.back() == ' ') key.pop_back();
    auto it = parameters.find(key);
    if (it == parameters.end()) Fail(source, "parameter {{" + key + "}} has no value");
    out.append(text, pos, open - pos);
    out += it->second;
    // Continues after the placeholder in the input, so inserted values are not scanned and a `{{`
    // inside one stays as it is.
    pos = close + 2;
  }
  out.append(text, pos, std::string::npos);
  return out;
}

struct NotoLibrary::Data {
  nlohmann::json json;
};

NotoLibrary::NotoLibrary(const std::filesystem::path& path) : data_(std::make_unique<Data>()) {
  std::ifstream in(path);
  if (!in) Fail(path, "cannot read the Noto picture set (run deps/setup.sh)");
  try {
    data_->json = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    Fail(path, std::string("damaged Noto picture set: ") + e.what());
  }
}

// Defined here, where Data is complete, because the unique_ptr has to be able to delete it.
NotoLibrary::~NotoLibrary() = default;

// Follows aliases until a real icon turns up. Sizes fall back from the icon to the whole set and
// then to 128; the flips met on the way add up in the result.
std::optional<NotoLibrary::Picture> NotoLibrary::Find(const std::string& name) const {
  const auto& json = data_->json;
  Picture picture;
  picture.width = json.value("width", 128.0);
  picture.height = json.value("height", 128.0);
  std::string current = name;
  const auto& icons = json.at("icons");
  const auto aliases = json.find("aliases");
  // Looks up at most eight names, the one asked for and seven reached by alias, so aliases that
  // form a loop end in "not found".
  for (int depth = 0; depth < 8; ++depth) {
    if (auto icon = icons.find(current); icon != icons.end()) {
      picture.body = icon->at("body").get<std::string>();
      picture.left = icon->value("left", 0.0);
      picture.top = icon->value("top", 0.0);
      picture.width = icon->value("width", picture.width);
      picture.height = icon->value("height", picture.height);
      return picture;
    }
    if (aliases == json.end()) return std::nullopt;
    auto alias = aliases->find(current);
    if (alias == aliases->end()) return std::nullopt;
    // Toggles rather than sets: two mirrored aliases in a row cancel out.
    if (alias->value("hFlip", false)) picture.flip_x = !picture.flip_x;
    if (alias->value("vFlip", false)) picture.flip_y = !picture.flip_y;
    current = alias->at("parent").get<std::string>();
  }
  return std::nullopt;
}

// Replaces `<use href="noto:name">` elements that have no children by the picture's own drawing,
// so that the text needs no outside files when it is parsed.
std::string ExpandNoto(const std::string& text, const NotoLibrary& noto, const std::filesystem::path& source) {
  static const std::regex kUse(R"(<use\b([^>]*?)(?:/>|>\s*</use>))");
  static const std::regex kId(R"re(\bid="([^"]+)")re");
  static const std::regex kUrl(R"re(url\(#([^)]+)\))re");
  static const std::regex kHref(R"re(href="#([^"]+)")re");
  std::string out;
  size_t last = 0;
  int count = 0;
  bool uses_xlink = false;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kUse); it != std::sregex_iterator(); ++it) {
    auto attributes = Attributes((*it)[1].str());
    std::string href = attributes.count("href") != 0U ? attributes["href"] : attributes["xlink:href"];
    // Other uses, such as `#shape`, stay: `last` is not moved, so the next append copies them
    // along with the text around them. A use without any href gives an empty string here and is
    // skipped too.
    if (href.rfind("noto:", 0) != 0) continue;
    const std::string name = href.substr(5);
    auto picture = noto.Find(name);
    if (!picture) Fail(source, "unknown Noto picture '" + name + "'");

    // Ids must be unique in the whole document, and one picture may be used twice. With the first
    // picture's prefix, id `a` becomes `noto0-a`, and the references to it below must change in
    // the same way.
    const std::string prefix = "noto" + std::to_string(count++) + "-";
    std::string body = std::regex_replace(picture->body, kId, "id=\"" + prefix + "$1\"");
    body = std::regex_replace(body, kUrl, std::string("url(#").append(prefix).append("$1)"));
    // The pattern is not tied to the start of a name, so it rewrites `xlink:href` as well.
    body = std::regex_replace(body, kHref, std::string("href=\"#").append(prefix).append("$1\""));
    if (body.find("xlink:") != std::string::npos) uses_xlink = true;

    // Position and size go to the inner svg, where the viewBox scales the picture into them. What
    // remains, such as a transform or opacity, goes to the group around it and so acts on the
    // finished picture.
    std::string box;
    for (const char* key : {"x", "y", "width", "height"}) {
      if (attributes.count(key) != 0U) box += std::string(" ") + key + "=\"" + EscapeAttribute(attributes[key]) + "\"";
      attributes.erase(key);
    }
    attributes.erase("href");
    attributes.erase("xlink:href");
    std::string rest;
    for (const auto& [k, v] : attributes) rest += " " + k + "=\"" + EscapeAttribute(v) + "\"";

    std::ostringstream replacement;
    replacement << "<g" << rest << "><svg" << box << " viewBox=\"" << picture->left << ' ' << picture->top << ' '
                << picture->width << ' ' << picture->height << "\" overflow=\"visible\">";
    // Mirrors within the picture's own box: x becomes 2 * left + width - x. With left 0 and width
    // 128, 10 lands on 118 and the edges swap places.
    if (picture->flip_x || picture->flip_y) {
      replacement << "<g transform=\"translate(" << (picture->flip_x ? 2 * picture->left + picture->width : 0) << ' '
                  << (picture->flip_y ? 2 * picture->top + picture->height : 0) << ") scale("
                  << (picture->flip_x ? -1 : 1) << ' ' << (picture->flip_y ? -1 : 1) << ")\">" << body << "</g>";
    } else {
      replacement << body;
    }
    replacement << "</svg></g>";
    out.append(text, last, static_cast<size_t>(it->position(0)) - last);
    out += replacement.str();
    last = static_cast<size_t>(it->position(0) + it->length(0));
  }
  out.append(text, last, std::string::npos);
  // An undeclared prefix would make the XML invalid. The root is searched for in the new text, and
  // the declaration goes in right after the four characters `<svg`.
  if (uses_xlink) {
    auto [begin, end] = RootTag(out, source);
    if (out.substr(begin, end - begin).find("xmlns:xlink") == std::string::npos) {
      out.insert(begin + 4, " xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
    }
  }
  return out;
}

// Optional attributes that are absent leave the defaults of SvgRoot, and the density then depends
// on `backdrop`. Indexing the map for a missing attribute gives empty text, so a missing viewBox
// fails the count check.
SvgRoot ReadRoot(const std::string& text, bool backdrop, const std::filesystem::path& source) {
  auto [begin, end] = RootTag(text, source);
  auto attributes = Attributes(text.substr(begin, end - begin));
  SvgRoot root;
  auto view_box = Numbers(attributes["viewBox"]);
  if (view_box.size() != 4 || view_box[2] <= 0 || view_box[3] <= 0) {
    Fail(source, "the root needs viewBox=\"0 0 W H\" (100 user units a world unit)");
  }
  root.width = view_box[2] / kUserUnitsPerUnit;
  root.height = view_box[3] / kUserUnitsPerUnit;
  root.ppu = backdrop ? kBackdropPixelsPerUnit : kItemPixelsPerUnit;
  if (attributes.count("data-ppu") != 0U) {
    auto ppu = Numbers(attributes["data-ppu"]);
    if (ppu.size() != 1 || ppu[0] < 1 || ppu[0] > 1024) Fail(source, "data-ppu must be one number from 1 to 1024");
    // The range is checked before the cast, which drops any fraction: 99.5 becomes 99.
    root.ppu = static_cast<int>(ppu[0]);
  }
  if (attributes.count("data-pivot") != 0U) {
    auto pivot = Numbers(attributes["data-pivot"]);
    if (pivot.size() != 2) Fail(source, "data-pivot must be two fractions \"fx fy\"");
    root.pivot_x = pivot[0];
    root.pivot_y = pivot[1];
  }
  std::istringstream extras(attributes["data-extra"]);
  for (std::string e; extras >> e;) {
    if (e != "sticker" && e != "silhouette" && e != "blur") Fail(source, "unknown extra '" + e + "'");
    root.extras.push_back(e);
  }
  root.silhouette_colour = attributes["data-silhouette-colour"];
  if (!root.silhouette_colour.empty() && !ParseColour(root.silhouette_colour)) {
    Fail(source, "data-silhouette-colour must be #rrggbb");
  }
  if (attributes.count("data-silhouette-opacity") != 0U) {
    auto opacity = Numbers(attributes["data-silhouette-opacity"]);
    if (opacity.size() != 1 || opacity[0] < 0 || opacity[0] > 1) Fail(source, "data-silhouette-opacity is 0 to 1");
    root.silhouette_opacity = opacity[0];
  }
  // Counts the pixels of the full bitmap at the chosen density; 8000 by 8000 is exactly 64 million
  // and still passes.
  const double pixels = root.width * root.ppu * root.height * root.ppu;
  if (pixels > 64e6) Fail(source, "too large to bake (" + std::to_string(pixels / 1e6) + " megapixels)");
  return root;
}

Image Rasterize(const std::string& text, int width, int height, const std::filesystem::path& source) {
  RsvgPtr handle = Parse(text, source);
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) Fail(source, "cannot make a drawing surface");
  std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  GErrorHolder err;
  if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &err.error)) {
    Fail(source, "cannot draw: " + err.Message());
  }
  // Cairo must finish pending drawing before the pixels are read directly.
  cairo_surface_flush(surface.get());
  Image image(width, height);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by stride, which may be more than four bytes a pixel. Each pixel is read as
    // one native 32-bit word, so alpha is the top byte on any byte order.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      uint8_t* out = image.At(x, y);
      out[3] = static_cast<uint8_t>(a);
      // A clear pixel has no colour to recover, and the division below would be by zero.
      if (a == 0) continue;
      for (int c = 0; c < 3; ++c) {
        const uint32_t v = (p >> (16 - 8 * c)) & 0xff;
        // Cairo stores colour multiplied by alpha; this divides it out, rounding to nearest. With
        // a = 128 and v = 64 it is (16320 + 64) / 128 = 128.
        out[c] = static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
      }
    }
  }
  return image;
}

struct SvgDocument::Handle {
  RsvgPtr rsvg;
};

SvgDocument::SvgDocument(const std::string& text, const std::filesystem::path& source)
    : handle_(std::make_unique<Handle>()), root_(ReadRoot(text, false, source)), source_(source) {
  handle_->rsvg = Parse(text, source);
}

SvgDocument::~SvgDocument() = default;

// Puts the pivot at the placement's point and turns the drawing about it. The last transform set
// acts first on the drawing, so the shift by the pivot has to come after the rotation.
void SvgDocument::Draw(void* cairo, const Placement& placement) const {
  auto* cr = static_cast<cairo_t*>(cairo);
  const double w = root_.width * placement.pixels_per_unit;
  const double h = root_.height * placement.pixels_per_unit;
  cairo_save(cr);
  cairo_translate(cr, placement.x, placement.y);
  // Positive angles turn clockwise in cairo's y-down space, so the minus makes a positive `rotate`
  // counter-clockwise there.
  cairo_rotate(cr, -placement.rotate * std::numbers::pi / 180);
  // The pivot's y fraction counts up from the bottom edge: for 200 by 100 pixels, pivot 0.5 0
  // shifts by -100, -100 and sets the bottom centre on the point.
  cairo_translate(cr, -root_.pivot_x * w, -(1 - root_.pivot_y) * h);
  RsvgRectangle viewport{0, 0, w, h};
  GErrorHolder err;
  // Drawn as a group and faded as a whole; otherwise overlapping shapes would show through one
  // another.
  if (placement.opacity < 1) cairo_push_group(cr);
  const bool ok = rsvg_handle_render_document(handle_->rsvg.get(), cr, &viewport, &err.error);
  if (placement.opacity < 1) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, std::max(0.0, placement.opacity));
  }
  cairo_restore(cr);
  // Checked after the group is popped and the state restored, so the caller's context stays
  // balanced even when drawing fails.
  if (!ok) Fail(source_, "cannot draw: " + err.Message());
}

// The whole text must match, so blanks or colour names give no value.
std::optional<std::array<uint8_t, 3>> ParseColour(const std::string& text) {
  static const std::regex kLong("#([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})");
  static const std::regex kShort("#([0-9a-fA-F])([0-9a-fA-F])([0-9a-fA-F])");
  std::smatch m;
  std::array<uint8_t, 3> out{};
  if (std::regex_match(text, m, kLong)) {
    for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(std::stoi(m[i + 1].str(), nullptr, 16));
    return out;
  }
  if (std::regex_match(text, m, kShort)) {
    // Times 17 doubles the hex digit: `a` is 10, and 170 is `aa`. So `#f80` gives 255, 136, 0.
    for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(std::stoi(m[i + 1].str(), nullptr, 16) * 17);
    return out;
  }
  return std::nullopt;
}

}  // namespace bake
