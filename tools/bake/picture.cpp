/*
 * Turns an SVG source into WebP images with JSON sidecars, one set for a plain picture or one for
 * each variant. The text is read, its parameters and Noto references are expanded, it is drawn,
 * and the extras are then derived from the drawn pixels, not from the SVG. Sources read are noted
 * in the Context's inputs and files written in its outputs; a new read or write must do the same
 * for the build to know of it.
 */
#include "picture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "error.h"

namespace bake {
namespace {

namespace fs = std::filesystem;

// Sizes of the extras in world units, so that they look alike at any pixels a unit.
constexpr double kRimWidth = 0.08;
constexpr double kShadowBlur = 0.05;
constexpr double kShadowDrop = 0.07;
constexpr double kShadowOpacity = 0.28;
constexpr std::array<uint8_t, 3> kShadowColour{26, 26, 64};
constexpr double kGlowGrow = 0.06;
constexpr double kGlowBlur = 0.1;
constexpr std::array<uint8_t, 3> kInk{0x3b, 0x2f, 0x5c};
constexpr std::array<uint8_t, 3> kWhite{255, 255, 255};

std::string ReadFile(Context& context, const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot read");
  context.inputs.insert(fs::absolute(path));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

nlohmann::json ReadVariants(Context& context, const fs::path& path) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(ReadFile(context, path));
  } catch (const nlohmann::json::exception& e) {
    Fail(path, std::string("bad JSON: ") + e.what());
  }
  if (!json.is_object() || json.empty()) Fail(path, "must map variant names to parameter objects");
  for (const auto& [name, parameters] : json.items()) {
    // The name becomes part of the baked path, so a slash would put the files in another folder.
    if (name.empty() || name.find('/') != std::string::npos) Fail(path, "bad variant name '" + name + "'");
    if (!parameters.is_object()) Fail(path, "variant '" + name + "' must be an object of parameters");
    for (const auto& [key, value] : parameters.items()) {
      if (!value.is_string() && !value.is_number()) Fail(path, "parameter '" + key + "' must be text or a number");
    }
  }
  return json;
}

Parameters ToParameters(const nlohmann::json& object) {
  Parameters out;
  for (const auto& [key, value] : object.items()) {
    // Only numbers go through dump(), which would keep the JSON quotes around a text value.
    out[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  return out;
}

fs::path VariantsOf(const fs::path& svg) {
  fs::path v = svg;
  v.replace_extension(".variants.json");
  return v;
}

bool IsBackdrop(const std::string& baked_path) { return baked_path.rfind("pictures/backdrops/", 0) == 0; }

std::string Expand(Context& context, const std::string& text, const Parameters& parameters, const fs::path& source) {
  std::string expanded = ExpandParameters(text, parameters, source);
  // Parameters go first, so a parameter's value may itself bring in a Noto reference. A picture
  // without one neither loads the set nor lists it as an input.
  if (expanded.find("noto:") == std::string::npos) return expanded;
  context.inputs.insert(fs::absolute(context.noto));
  return ExpandNoto(expanded, context.Noto(), source);
}

DrawnPicture Draw(const std::string& text, bool backdrop, const fs::path& source) {
  DrawnPicture out;
  out.root = ReadRoot(text, backdrop, source);
  // Units become whole pixels, never fewer than one: 1.5 units at 33 pixels a unit is 49.5, drawn
  // as 50.
  const int w = std::max(1, static_cast<int>(std::lround(out.root.width * out.root.ppu)));
  const int h = std::max(1, static_cast<int>(std::lround(out.root.height * out.root.ppu)));
  out.image = Rasterize(text, w, h, source);
  return out;
}

// Writes a drawn picture grown by `pad` pixels a side, keeping its pivot on the same spot.
void WritePadded(Context& context, const std::string& path, const Image& image, const DrawnPicture& picture, int pad) {
  // The world size grows with the pixels, so the picture keeps its scale, and the pivot becomes a
  // fraction of the grown size. With 100 pixels for 2 units, pivot 0.2 and pad 10, the width is 2
  // * 120 / 100 = 2.4 and the pivot (20 + 10) / 120 = 0.25.
  const int pw = picture.image.width;
  const int ph = picture.image.height;
  const double width = picture.root.width * (pw + 2.0 * pad) / pw;
  const double height = picture.root.height * (ph + 2.0 * pad) / ph;
  const double fx = (picture.root.pivot_x * pw + pad) / (pw + 2.0 * pad);
  const double fy = (picture.root.pivot_y * ph + pad) / (ph + 2.0 * pad);
  WritePicture(context, path, image, width, height, fx, fy, picture.root.ppu);
}

void BakeOne(Context& context, const std::string& baked_path, const std::string& text, const fs::path& source) {
  DrawnPicture picture = Draw(text, IsBackdrop(baked_path), source);
  WritePadded(context, baked_path, picture.image, picture, 0);
  for (const std::string& extra : picture.root.extras) {
    Extra made;
    if (extra == "sticker") {
      made = MakeSticker(picture.image, picture.root.ppu);
    } else if (extra == "silhouette") {
      const auto colour = ParseColour(picture.root.silhouette_colour).value_or(kInk);  // checked when read
      made = MakeSilhouette(picture.image, colour, picture.root.silhouette_opacity);
    } else {
      // Any name but the two above lands here, so a new extra needs a branch of its own.
      made = MakeGlow(picture.image, picture.root.ppu);
    }
    std::string extra_path = baked_path;
    extra_path += '.';
    extra_path += extra;
    WritePadded(context, extra_path, made.image, picture, made.pad);
  }
}

}  // namespace

const NotoLibrary& Context::Noto() {
  if (!noto_) noto_.emplace(noto);
  return *noto_;
}

std::string PictureText(Context& context, const std::string& baked_path) {
  const fs::path direct = context.content / (baked_path + ".svg");
  if (fs::exists(direct)) {
    if (fs::exists(VariantsOf(direct))) Fail(direct, "has variants; name one (" + baked_path + "-<variant>)");
    return Expand(context, ReadFile(context, direct), {}, direct);
  }
  // A variant: "<name>-<variant>", where the variant name may itself hold dashes.
  for (size_t dash = baked_path.find('-'); dash != std::string::npos; dash = baked_path.find('-', dash + 1)) {
    // For "a-b-c" this tries picture "a" with variant "b-c", then "a-b" with "c"; the first match
    // wins. Dashes in folder names are tried too, and passed over when no such SVG exists.
    const fs::path svg = context.content / (baked_path.substr(0, dash) + ".svg");
    const fs::path variants_file = VariantsOf(svg);
    if (!fs::exists(svg) || !fs::exists(variants_file)) continue;
    auto variants = ReadVariants(context, variants_file);
    auto it = variants.find(baked_path.substr(dash + 1));
    // A shorter picture name may have variants but not this one, so the search goes on with the
    // next dash.
    if (it == variants.end()) continue;
    return Expand(context, ReadFile(context, svg), ToParameters(*it), svg);
  }
  Fail(context.content / (baked_path + ".svg"), "no such picture or variant");
}

DrawnPicture DrawPicture(Context& context, const std::string& baked_path) {
  return Draw(PictureText(context, baked_path), IsBackdrop(baked_path), context.content / (baked_path + ".svg"));
}

void BakePicture(Context& context, const std::string& source) {
  const fs::path svg = context.content / source;
  fs::path baked = source;
  baked.replace_extension();
  const std::string baked_path = baked.generic_string();
  const std::string text = ReadFile(context, svg);
  const fs::path variants_file = VariantsOf(svg);
  if (!fs::exists(variants_file)) {
    BakeOne(context, baked_path, Expand(context, text, {}, svg), svg);
    return;
  }
  // A picture with variants is not baked under its bare name, just as PictureText refuses that
  // name.
  const nlohmann::json variants = ReadVariants(context, variants_file);
  for (const auto& [name, parameters] : variants.items()) {
    std::string variant = baked_path;
    variant += '-';
    variant += name;
    BakeOne(context, variant, Expand(context, text, ToParameters(parameters), svg), svg);
  }
}

void WritePicture(Context& context, const std::string& baked_path, const Image& image, double width, double height,
                  double pivot_x, double pivot_y, int ppu, const std::string& more_json) {
  const fs::path base = context.out / baked_path;
  fs::path webp = base;
  // Appended, not swapped in with replace_extension, which would cut the ".sticker" off a name
  // such as "cat.sticker".
  webp += ".webp";
  fs::path json = base;
  json += ".json";
  WriteWebp(webp, image);
  nlohmann::json sidecar = {
      {"size", {width, height}}, {"pivot", {pivot_x, pivot_y}}, {"ppu", ppu}, {"pixels", {image.width, image.height}}};
  if (!more_json.empty()) sidecar.update(nlohmann::json::parse(more_json));
  std::ofstream out(json);
  out << sidecar.dump() << '\n';
  if (!out) Fail(json, "cannot write");
  context.outputs.push_back(webp);
  context.outputs.push_back(json);
}

Extra MakeSticker(const Image& picture, int ppu) {
  const double rim = kRimWidth * ppu;
  const double blur = kShadowBlur * ppu;
  const int drop = static_cast<int>(std::lround(kShadowDrop * ppu));
  Extra out;
  // Room for the rim, three blur widths and the shadow's drop, with two pixels to spare: at 100
  // pixels a unit, ceil(8 + 15) + 7 + 2 = 32. Anything that reaches further out must be counted
  // here, or the image's edge would cut it.
  out.pad = static_cast<int>(std::ceil(rim + 3 * blur)) + drop + 2;
  Image padded = Pad(picture, out.pad);
  Plane alpha = AlphaOf(padded);
  Plane distance = DistanceToShape(alpha);
  Plane rim_alpha(alpha.width, alpha.height);
  for (size_t i = 0; i < alpha.v.size(); ++i) {
    // The rim's edge fades over one pixel: for a rim of 8, distance 7.5 gives 1, 8 gives 0.5 and
    // 8.5 gives 0. The maximum keeps the picture's own coverage where that is greater.
    rim_alpha.v[i] = std::max(alpha.v[i], std::clamp(static_cast<float>(rim + 0.5) - distance.v[i], 0.0f, 1.0f));
  }
  Plane shadow(alpha.width, alpha.height);
  for (int y = drop; y < alpha.height; ++y) {
    // The shadow is cast by the rimmed outline, not the bare picture, and sits `drop` rows lower.
    for (int x = 0; x < alpha.width; ++x) shadow.At(x, y) = rim_alpha.At(x, y - drop);
  }
  Blur(shadow, blur);
  out.image = Fill(shadow, kShadowColour.data(), kShadowOpacity);
  Over(out.image, Fill(rim_alpha, kWhite.data(), 1));
  Over(out.image, padded);
  return out;
}

Extra MakeSilhouette(const Image& picture, const std::array<uint8_t, 3>& colour, double opacity) {
  // Nothing spreads past the outline, so there is no padding, and size and pivot stay the
  // picture's own.
  return Extra{Fill(AlphaOf(picture), colour.data(), opacity), 0};
}

Extra MakeGlow(const Image& picture, int ppu) {
  const double grow = kGlowGrow * ppu;
  const double blur = kGlowBlur * ppu;
  Extra out;
  // At 100 pixels a unit this is ceil(6 + 30) + 2 = 38.
  out.pad = static_cast<int>(std::ceil(grow + 3 * blur)) + 2;
  Plane alpha = AlphaOf(Pad(picture, out.pad));
  Plane distance = DistanceToShape(alpha);
  for (size_t i = 0; i < alpha.v.size(); ++i) {
    alpha.v[i] = std::max(alpha.v[i], std::clamp(static_cast<float>(grow + 0.5) - distance.v[i], 0.0f, 1.0f));
  }
  Blur(alpha, blur);
  // Holds the white glow alone; unlike the sticker, the picture is not laid over it.
  out.image = Fill(alpha, kWhite.data(), 1);
  return out;
}

}  // namespace bake
