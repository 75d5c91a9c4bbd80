#include "platform/gl_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/log.h"

namespace platform {

namespace {

constexpr int kSamples = 4;
// Multisampled regions are drawn one cell of the screen at a time (see GlDevice::Draw). A cell is a
// band of the screen's whole width, as many whole blocks of multisampled tiles high as keep it to
// about this many pixels: the software rasterizer's cost follows how many cells a frame draws more
// than their size, and bands the width of the screen make the fewest cells for their memory. At
// 1280 x 720 that is six bands of 128 rows.
constexpr int kCellPixels = 1280 * 128;
constexpr int kBlockPixels = engine::FrameDamage::kBlockTiles * engine::FrameDamage::kTilePixels;
constexpr int kFloatsPerVertex = 13;  // position 3, uv 2, colour 4, soft edges 4
// A soft edge's distance for a side that is not soft: far enough inside that no pixel fades.
constexpr float kNotSoft = 4;
// Rectangles drawn and not yet shown beyond which the window is sent all of the picture instead.
constexpr size_t kMostUnsentRectangles = 512;
// How far beside a mask's quad its stencil may reach: a merged mask's pixel counts as far as a
// pixel's width past its copies (a diagonal one), with room to spare.
constexpr float kMaskReachPixels = 3;

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_edge;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_edge;
void main() {
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
  gl_Position.z = 0.0;  // order comes from sorting, not depth
  v_uv = a_uv;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  v_edge = a_edge;
}
)";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform bool u_greyscale;
uniform float u_cutoff;  // below zero: no cutoff
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec4 texel = texture(u_texture, v_uv);
  if (u_cutoff >= 0.0 && texel.a <= u_cutoff) discard;
  vec4 c = texel * v_color;
  if (u_greyscale) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
  o_color = c;
}
)";

// The same for everything drawn without a cutoff or grey: most of a frame, and a third cheaper on
// a software rasterizer without the other's tests.
const char* kPlainFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

// The plain one for a quad with soft edges: grown by half a pixel beyond each soft side, it fades
// out across the pixel that reaches from there inwards, so that each pixel along the side is
// covered about as much as the quad covers it. `v_edge` runs from 0 on each grown side (the
// bottom, right, top and left one) inwards at the quad's own pace; its gradient turns that into
// pixels whatever way the quad is turned.
const char* kSoftFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_edge;
out vec4 o_color;
void main() {
  vec4 dx = dFdx(v_edge), dy = dFdy(v_edge);
  vec4 pixels = v_edge * inversesqrt(max(dx * dx + dy * dy, vec4(1e-12)));
  float cover = clamp(min(min(pixels.x, pixels.y), min(pixels.z, pixels.w)), 0.0, 1.0);
  o_color = texture(u_texture, v_uv) * v_color * cover;
}
)";

// Draws no colour: passes where any of up to kMaxCopies shifted copies of the sprite is opaque,
// so that a mask drawn several times over, a little apart each time, costs one pass.
const char* kMaskFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D u_texture;
uniform float u_cutoff;
uniform int u_copies;
uniform vec2 u_shift[9];  // where each copy's texture coordinates lie from the drawn ones
uniform vec4 u_rect;      // the sprite's rectangle in the texture: least u and v, then greatest
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  // A copy reaches a pixel beside its own quad as far as a pixel's width: where that quad covers
  // part of a pixel, the pixel is shaded as the quad would shade it.
  vec2 dx = dFdx(v_uv), dy = dFdy(v_uv);
  vec2 margin = abs(dx) + abs(dy);
  vec2 low = u_rect.xy - margin, high = u_rect.zw + margin;
  bool inside = false;
  // The first copy found opaque settles the pixel, so that a pixel inside the sprite reads one
  // texel instead of nine. Every copy is sampled with the drawn quad's gradients: they are what
  // its own quad would give, and they hold outside uniform control flow too.
  for (int k = 0; k < 9; ++k) {
    if (k >= u_copies) break;
    vec2 uv = v_uv - u_shift[k];
    if (any(lessThan(uv, low)) || any(greaterThan(uv, high))) continue;
    if (textureGrad(u_texture, uv, dx, dy).a > u_cutoff) {
      inside = true;
      break;
    }
  }
  if (!inside) discard;
  o_color = vec4(0.0);
}
)";

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader does not compile: ") + info);
  }
  return shader;
}

// Everything that splits a batch.
struct State {
  uint32_t texture;
  engine::BlendMode blend;
  bool greyscale;
  engine::MaskInteraction mask;
  bool writesMask, erasesMask;
  float cutoff;
  bool screenSpace;
  bool soft;  // drawn with soft edges
  bool operator==(const State&) const = default;
};

/// The stencil bit that opens a pixel to the draws of a gated pass (see GlDevice::Draw); masks
/// count in the bits below it.
constexpr GLuint kGate = 0x80;

/// Sets the state a batch draws with. With `gate` (0 or kGate), only pixels whose stencil holds
/// that bit are drawn, and masks count below it; without, the stencil is the masks' alone.
void Apply(const State& s, GLuint gate = 0) {
  glStencilMask(gate != 0 ? gate - 1 : 0xff);
  if (s.writesMask) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // An eraser counts down only where a mask counted up, as the stencil's floor at 0 would have it.
    if (gate == 0)
      glStencilFunc(GL_ALWAYS, 0, 0xff);
    else if (s.erasesMask)
      glStencilFunc(GL_LESS, gate, 0xff);
    else
      glStencilFunc(GL_LEQUAL, gate, gate);
    glStencilOp(GL_KEEP, GL_KEEP, s.erasesMask ? GL_DECR : GL_INCR);
  } else {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    switch (s.mask) {
      case engine::MaskInteraction::None:
        if (gate == 0)
          glStencilFunc(GL_ALWAYS, 0, 0xff);
        else
          glStencilFunc(GL_LEQUAL, gate, gate);
        break;
      case engine::MaskInteraction::VisibleInsideMask:
        glStencilFunc(GL_LESS, gate, 0xff);
        break;
      case engine::MaskInteraction::VisibleOutsideMask:
        glStencilFunc(GL_EQUAL, gate, 0xff);
        break;
    }
  }
  switch (s.blend) {
    case engine::BlendMode::Alpha:
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case engine::BlendMode::Additive:
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case engine::BlendMode::Multiply:
      glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      break;
  }
}

GLuint Link(const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) throw std::runtime_error("shader program does not link");
  return program;
}

// A quad of the list (see DrawList::Quad): its corners bottom left, bottom right, top right, top left.
bool Corners(const engine::DrawList& list, const engine::DrawList::Item& item,
             std::array<const engine::DrawVertex*, 4>& corners) {
  if (item.count != 6) return false;
  const engine::DrawVertex* v = &list.vertices()[item.first];
  if (v[3].position != v[0].position || v[4].position != v[2].position) return false;
  corners = {&v[0], &v[1], &v[2], &v[5]};
  return true;
}

bool Near(engine::Vec3 a, engine::Vec3 b, float tolerance) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

// A quad's corner and its two edges from there, in the world and in the texture: for cutting or
// growing the quad along its own edges with its texture coordinates and colour running on.
struct Edges {
  explicit Edges(const std::array<const engine::DrawVertex*, 4>& c)
      : origin(c[0]),
        across(c[1]->position - c[0]->position),
        up(c[3]->position - c[0]->position),
        uvAcross(c[1]->uv - c[0]->uv),
        uvUp(c[3]->uv - c[0]->uv),
        area(engine::Cross(engine::Vec2(across), engine::Vec2(up))),
        tolerance(1e-4f * std::max({1.0f, glm::length(across), glm::length(up)})) {}
  bool Flat() const { return std::abs(area) < 1e-8f; }
  // A move in world x-y in steps of the two edges.
  engine::Vec2 Steps(engine::Vec2 move) const {
    return {engine::Cross(move, engine::Vec2(up)) / area, engine::Cross(engine::Vec2(across), move) / area};
  }
  // The quad from `low` to `high` in steps of the edges.
  void Span(engine::Vec2 low, engine::Vec2 high, engine::DrawVertex (&out)[4]) const {
    const engine::Vec2 spans[4] = {{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
    for (int k = 0; k < 4; ++k) {
      out[k].position = origin->position + spans[k].x * across + spans[k].y * up;
      out[k].uv = origin->uv + spans[k].x * uvAcross + spans[k].y * uvUp;
      out[k].color = origin->color;
    }
  }
  const engine::DrawVertex* origin;
  engine::Vec3 across, up;
  engine::Vec2 uvAcross, uvUp;
  float area, tolerance;
};

// An axis-aligned rectangle in world x-y; empty until something is added.
struct Area {
  engine::Vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
  void Add(engine::Vec2 p) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  bool Empty() const { return !(low.x < high.x && low.y < high.y); }
  Area Meet(const Area& other) const { return {glm::max(low, other.low), glm::min(high, other.high)}; }
};

enum class Reach : uint8_t { Whole, Part, Nothing };

// A sprite that shows only inside masks draws only where a mask may have written the stencil:
// `masks` are the areas of every mask of the frame. The part of the item's quad `e` that meets
// them narrows `low` to `high`, the part of the quad to draw in steps of its edges, so that every
// pixel that can show is shaded as the whole quad would shade it. Whole: the part stays as it is
// (it lies within the masks' reach).
Reach InsideMasks(const Edges& e, const std::vector<Area>& masks, engine::Vec2& low, engine::Vec2& high) {
  engine::DrawVertex part[4];
  e.Span(low, high, part);
  Area own;
  for (const engine::DrawVertex& v : part) own.Add(engine::Vec2(v.position));
  Area reach;
  for (const Area& mask : masks)
    if (const Area met = own.Meet(mask); !met.Empty()) {
      reach.Add(met.low);
      reach.Add(met.high);
    }
  if (reach.Empty()) return Reach::Nothing;
  // The reach in steps of the two edges, within the part.
  engine::Vec2 from{high}, to{low};
  for (const engine::Vec2 corner :
       {reach.low, reach.high, engine::Vec2(reach.low.x, reach.high.y), engine::Vec2(reach.high.x, reach.low.y)}) {
    const engine::Vec2 step = e.Steps(corner - engine::Vec2(e.origin->position));
    from = glm::min(from, step);
    to = glm::max(to, step);
  }
  from = glm::clamp(from, low, high);
  to = glm::clamp(to, low, high);
  if (from == low && to == high) return Reach::Whole;
  low = from;
  high = to;
  return Reach::Part;
}

// A quad that can be cut or grown along its own edges and keep its look.
bool CutsAlongItsEdges(const std::array<const engine::DrawVertex*, 4>& c, const Edges& e) {
  return !e.Flat() && engine::PlainParallelogram(c);
}

// The part of a quad with soft sides (bit k: from corner k to the next, see
// engine::FrameDamage::softSides) that it takes grown by half a pixel beyond each of them, in
// steps of its edges; `toPixels` maps its positions to pixels. False for a quad too thin to grow.
bool GrowSoftly(const Edges& e, uint8_t sides, const engine::Mat4& toPixels, engine::Vec2& low, engine::Vec2& high) {
  const auto pixel = [&toPixels](const engine::Vec3& p) {
    const engine::Vec4 q = toPixels * engine::Vec4(p, 1.0f);
    return engine::Vec2(q) / q.w;
  };
  const engine::Vec2 origin = pixel(e.origin->position);
  const engine::Vec2 across = pixel(e.origin->position + e.across) - origin;
  const engine::Vec2 up = pixel(e.origin->position + e.up) - origin;
  const float area = std::abs(engine::Cross(across, up));
  if (area < 1e-3f) return false;
  // Half a pixel across the sides that run up, in steps across, and across those that run across.
  const float stepAcross = 0.5f * glm::length(up) / area, stepUp = 0.5f * glm::length(across) / area;
  const auto soft = [sides](int side) { return (sides & (1u << side)) != 0; };
  low = {soft(3) ? -stepAcross : 0, soft(0) ? -stepUp : 0};
  high = {soft(1) ? 1 + stepAcross : 1, soft(2) ? 1 + stepUp : 1};
  return true;
}

// How far a point at `at` (in steps of the quad's edges) lies in from each side of the quad grown
// from `low` to `high`, bottom, right, top and left; a side that is not one of the soft `sides`
// counts as far away.
engine::Vec4 SoftEdges(engine::Vec2 at, engine::Vec2 low, engine::Vec2 high, uint8_t sides) {
  const engine::Vec4 in{at.y - low.y, high.x - at.x, high.y - at.y, at.x - low.x};
  engine::Vec4 edges;
  for (int side = 0; side < 4; ++side) edges[side] = in[side] + ((sides & (1u << side)) != 0 ? 0 : kNotSoft);
  return edges;
}

// Maps the clip space of a `width` x `height` screen onto that of a target that shows the screen's
// pixels `cell` (as many as it has, its pixel (0, 0) at the cell's corner, reaching past the screen
// where the cell does): drawn through it with the target's whole viewport, the cell's part of the
// picture lands in the target as it would on the screen.
engine::Mat4 OntoCell(int width, int height, engine::PixelRect cell) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float cw = static_cast<float>(cell.x1 - cell.x0), ch = static_cast<float>(cell.y1 - cell.y0);
  const engine::Vec3 scale{w / cw, h / ch, 1};
  const engine::Vec3 shift{(w - 2 * static_cast<float>(cell.x0) - cw) / cw,
                           (h - 2 * static_cast<float>(cell.y0) - ch) / ch, 0};
  return glm::translate(engine::Mat4(1.0f), shift) * glm::scale(engine::Mat4(1.0f), scale);
}

}  // namespace

bool GlDevice::MergeMasks(const engine::DrawList& list, size_t at, MaskCopies& copies, size_t& taken,
                          engine::DrawVertex (&merged)[4]) {
  const auto& items = list.items();
  const engine::DrawKey& key = items[at].key;
  taken = 1;
  std::array<const engine::DrawVertex*, 4> c{};
  if (!key.writesMask || key.erasesMask || !key.lastsTheFrame || key.screenSpace || !Corners(list, items[at], c))
    return false;
  // The sprite spans the quad along two edges; its texture rectangle must follow them.
  const Edges e(c);
  if (e.uvAcross.y != 0 || e.uvUp.x != 0 || e.Flat()) return false;
  engine::Vec2 low{0, 0}, high{0, 0};
  copies.count = 1;
  copies.shift[0] = {0, 0};
  for (size_t j = at + 1; j < items.size() && copies.count < kMaxMaskCopies; ++j) {
    const engine::DrawKey& other = items[j].key;
    std::array<const engine::DrawVertex*, 4> d{};
    if (!other.writesMask || other.erasesMask || !other.lastsTheFrame || other.screenSpace ||
        other.texture != key.texture || other.alphaCutoff != key.alphaCutoff || !Corners(list, items[j], d))
      break;
    // Only the same quad moved: the same texture coordinates, each corner shifted alike.
    const engine::Vec3 shift = d[0]->position - c[0]->position;
    bool moved = true;
    for (int k = 0; k < 4; ++k)
      moved = moved && d[k]->uv == c[k]->uv && Near(d[k]->position - c[k]->position, shift, e.tolerance);
    if (!moved) break;
    const engine::Vec2 step = e.Steps(engine::Vec2(shift));
    copies.shift[copies.count++] = step.x * e.uvAcross + step.y * e.uvUp;
    low = glm::min(low, step);
    high = glm::max(high, step);
    ++taken;
  }
  if (copies.count < 2) return false;
  const engine::Vec2 uvLow = glm::min(glm::min(c[0]->uv, c[1]->uv), glm::min(c[2]->uv, c[3]->uv));
  const engine::Vec2 uvHigh = glm::max(glm::max(c[0]->uv, c[1]->uv), glm::max(c[2]->uv, c[3]->uv));
  copies.rect = {uvLow, uvHigh};
  // One quad over all the copies, its texture coordinates running on as the first copy's do.
  e.Span(low, engine::Vec2(1) + high, merged);
  return true;
}

bool GlDevice::DrawsInSoftware() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer == nullptr) return false;
  const std::string name(renderer);
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

GlDevice::GlDevice(std::function<engine::Vec2()> drawableSize, Output output)
    : drawableSize_(std::move(drawableSize)), output_(std::move(output)) {
  program_ = Link(kVertexShader, kFragmentShader);
  uViewProjection_ = glGetUniformLocation(program_, "u_viewProjection");
  uTexture_ = glGetUniformLocation(program_, "u_texture");
  uGreyscale_ = glGetUniformLocation(program_, "u_greyscale");
  uCutoff_ = glGetUniformLocation(program_, "u_cutoff");
  plainProgram_ = Link(kVertexShader, kPlainFragmentShader);
  pViewProjection_ = glGetUniformLocation(plainProgram_, "u_viewProjection");
  pTexture_ = glGetUniformLocation(plainProgram_, "u_texture");
  softProgram_ = Link(kVertexShader, kSoftFragmentShader);
  sViewProjection_ = glGetUniformLocation(softProgram_, "u_viewProjection");
  sTexture_ = glGetUniformLocation(softProgram_, "u_texture");
  maskProgram_ = Link(kVertexShader, kMaskFragmentShader);
  mViewProjection_ = glGetUniformLocation(maskProgram_, "u_viewProjection");
  mTexture_ = glGetUniformLocation(maskProgram_, "u_texture");
  mCutoff_ = glGetUniformLocation(maskProgram_, "u_cutoff");
  mCopies_ = glGetUniformLocation(maskProgram_, "u_copies");
  mShift_ = glGetUniformLocation(maskProgram_, "u_shift");
  mRect_ = glGetUniformLocation(maskProgram_, "u_rect");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GlDevice::~GlDevice() {
  if (engine::GraphicsDevice::Current() == this) engine::GraphicsDevice::Current() = nullptr;
  for (Target* t : {&cellMultisampled_, &cellResolved_, &resolved_, &base_, &checkResolved_}) FreeTarget(*t);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
  glDeleteProgram(plainProgram_);
  glDeleteProgram(softProgram_);
  glDeleteProgram(maskProgram_);
}

uint32_t GlDevice::Upload(const engine::Texture& texture) {
  const auto& levels = texture.levels();
  if (levels.empty()) return texture.deviceId;
  GLuint id = texture.deviceId;
  const Shape shape{texture.width(), texture.height(), levels.size()};
  auto known = shapes_.find(id);
  const bool same = known != shapes_.end() && known->second == shape;
  if (!same) {
    // Storage of exactly these levels, so that the driver never sets aside a mipmap chain that
    // a texture without mipmaps does not have. Another shape takes a new texture.
    if (id != 0) Release(id);
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels.size()), GL_RGBA8, texture.width(), texture.height());
  } else {
    // Re-sending a texture of the same shape only replaces its pixels.
    glBindTexture(GL_TEXTURE_2D, id);
  }
  int w = texture.width(), h = texture.height();
  for (size_t level = 0; level < levels.size(); ++level) {
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                    levels[level].data());
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  shapes_[id] = shape;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
  // A pixel reads the one level nearest its size, filtered: pictures are drawn at one size for long,
  // and on a software rasterizer reading two levels and blending them costs a fifth of a frame where
  // large pictures keep moving.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels.size() > 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  return id;
}

void GlDevice::Release(uint32_t deviceId) {
  const GLuint id = deviceId;
  shapes_.erase(id);
  glDeleteTextures(1, &id);
  released_ = true;
}

void GlDevice::LetGoOfReleased() {
  if (!released_) return;
  released_ = false;
  // A driver may keep the textures that its last frames drew from, deleted or not, until it draws
  // again; a software one keeps two frames' worth. Two flushed draws from none of them, rasterizing
  // nothing, let it free them now. The triangle is a small one in a corner of the screen: a draw
  // that would meet no pixel is dropped before the driver gets so far.
  std::array<float, size_t{3} * kFloatsPerVertex> triangle{};
  const float corners[3][2] = {{-1, -1}, {-0.99f, -1}, {-1, -0.99f}};
  for (size_t v = 0; v < 3; ++v) {
    triangle[v * kFloatsPerVertex] = corners[v][0];
    triangle[v * kFloatsPerVertex + 1] = corners[v][1];
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle.data(), GL_STREAM_DRAW);
  glUseProgram(program_);
  const engine::Mat4 clipSpace(1.0f);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, &clipSpace[0][0]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, white_);
  glEnable(GL_RASTERIZER_DISCARD);
  for (int frame = 0; frame < 2; ++frame) {
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFlush();
  }
  glDisable(GL_RASTERIZER_DISCARD);
  glBindVertexArray(0);
}

void GlDevice::FreeTarget(Target& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.color) glDeleteRenderbuffers(1, &t.color);
  if (t.texture) glDeleteTextures(1, &t.texture);
  if (t.stencil) glDeleteRenderbuffers(1, &t.stencil);
  t = Target{};
}

bool GlDevice::EnsureTarget(Target& t, int width, int height, int samples, bool texture) {
  if (t.framebuffer && t.width == width && t.height == height && t.samples == samples) return false;
  FreeTarget(t);
  t.width = width;
  t.height = height;
  t.samples = samples;
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  if (texture) {
    // Read back texel for pixel: no filtering, nothing beside the edge.
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  } else {
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  }
  // Masks need the stencil; nothing uses depth (order comes from sorting), so none is kept: a quarter
  // of the memory that a combined depth and stencil buffer takes. A target drawn from holds the base,
  // which has no masks in it where it is used, and goes without.
  if (!texture) {
    glGenRenderbuffers(1, &t.stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, t.stencil);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_STENCIL_INDEX8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.stencil);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    engine::log::Error("drawing target {}x{} ({} samples) is incomplete", width, height, samples);
  return true;
}

void GlDevice::Render(const engine::DrawList& list, const engine::Mat4& viewProjection, engine::Color clear,
                      bool antialias) {
  const engine::Vec2 size = drawableSize_();
  const int width = std::max(1, static_cast<int>(size.x));
  const int height = std::max(1, static_cast<int>(size.y));
  // The base is made with the kept picture: what the damage knows of it then holds for both.
  const bool newPicture = EnsureTarget(resolved_, width, height, 0);
  const bool newBase = EnsureTarget(base_, width, height, 0, true);
  if (newPicture || newBase) {
    damage_.Invalidate();
    unsentWhole_ = true;
  }
  const engine::Redraw redraw = damage_.Update(list, viewProjection, width, height, clear, antialias);
  if (redraw.Nothing()) {
    ++redraws_.nothing;
    drawCalls_ = 0;
    return;
  }
  EnsureCellTargets(redraw);
  ++(redraw.whole ? redraws_.whole : redraws_.regions);
  Draw(list, viewProjection, clear, resolved_, redraw);
  changed_ = true;
  if (output_.copy) {
    if (redraw.whole) unsentWhole_ = true;
    if (!unsentWhole_)
      for (const engine::Region& region : redraw.regions) unsent_.push_back(region.rect);
    // Frames drawn and never shown (a window that is not shown for a while) add up to all of it.
    if (unsent_.size() > kMostUnsentRectangles) {
      unsent_.clear();
      unsentWhole_ = true;
    }
  }
  if (checking_ && !redraw.whole) CheckAgainstWhole(list, viewProjection, clear);
}

void GlDevice::EnsureCellTargets(const engine::Redraw& redraw) {
  // The cells' targets keep nothing from frame to frame (each region is cleared, drawn, resolved
  // and copied out), so they are made only once a region needs them.
  if (std::none_of(redraw.regions.begin(), redraw.regions.end(),
                   [](const engine::Region& r) { return r.multisampled; }))
    return;
  const int width = resolved_.width;
  const int height = std::min(resolved_.height, std::max(1, kCellPixels / width / kBlockPixels) * kBlockPixels);
  EnsureTarget(cellMultisampled_, width, height, kSamples);
  EnsureTarget(cellResolved_, width, height, 0);
}

void GlDevice::Draw(const engine::DrawList& list, const engine::Mat4& viewProjection, engine::Color clear,
                    Target& resolved, const engine::Redraw& redraw) {
  const int width = resolved.width, height = resolved.height;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xff);
  glClearColor(clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, clear.a);
  glClearStencil(0);

  // Gather drawable items in order, with the vertex ranges they occupy in one buffer.
  struct Batch {
    State state;
    GLint first;
    GLsizei count;
    int copies = -1;                      // a merged mask: its entry in copies_
    engine::PixelRect bounds;             // the pixels its items may touch
    uint32_t itemBegin = 0, itemEnd = 0;  // the list's items it draws
  };
  std::vector<Batch> batches;
  staging_.clear();
  copies_.clear();
  const auto& vertices = list.vertices();
  const auto& items = list.items();
  itemFirst_.assign(items.size(), -1);
  const std::vector<engine::PixelRect>& itemBounds = damage_.itemBounds();
  const std::vector<uint8_t>& softSides = damage_.softSides();
  const auto boundsOf = [&itemBounds, width, height](size_t at, size_t count) {
    engine::PixelRect r;
    for (size_t i = at; i < at + count; ++i)
      r = r.Join(i < itemBounds.size() ? itemBounds[i] : engine::PixelRect{0, 0, width, height});
    return r;
  };
  // Where the frame's world masks may write the stencil: their quads, and a few pixels round them
  // for a merged mask's reach beside its copies. Only an upright camera maps them to pixels so.
  std::vector<Area> masks;
  const bool upright =
      viewProjection[0][1] == 0 && viewProjection[1][0] == 0 && viewProjection[0][0] != 0 && viewProjection[1][1] != 0;
  if (upright) {
    const engine::Vec2 pixel{2 / (static_cast<float>(width) * std::abs(viewProjection[0][0])),
                             2 / (static_cast<float>(height) * std::abs(viewProjection[1][1]))};
    for (const auto& item : items) {
      if (!item.key.writesMask || item.key.screenSpace) continue;
      Area& a = masks.emplace_back();
      for (uint32_t i = item.first; i < item.first + item.count; ++i) a.Add(engine::Vec2(vertices[i].position));
      a.low -= kMaskReachPixels * pixel;
      a.high += kMaskReachPixels * pixel;
    }
  }
  for (size_t at = 0; at < items.size(); ++at) {
    const auto& item = items[at];
    const engine::DrawKey& k = item.key;
    uint32_t texture = white_;
    if (k.texture) {
      if (k.texture->deviceId == 0) continue;  // not arrived yet
      texture = k.texture->deviceId;
    }
    const State s{texture,
                  k.blend,
                  k.greyscale,
                  k.writesMask ? engine::MaskInteraction::None : k.mask,
                  k.writesMask,
                  k.writesMask && k.erasesMask,
                  k.writesMask ? k.alphaCutoff : -1.0f,
                  k.screenSpace,
                  at < softSides.size() && softSides[at] != 0};
    const auto first = static_cast<GLint>(staging_.size() / kFloatsPerVertex);
    const auto stage = [this](const engine::DrawVertex& v, engine::Vec4 e = engine::Vec4(kNotSoft)) {
      staging_.insert(staging_.end(), {v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y, v.color.r, v.color.g,
                                       v.color.b, v.color.a, e.x, e.y, e.z, e.w});
    };
    MaskCopies copies;
    size_t taken = 1;
    engine::DrawVertex merged[4];
    if (MergeMasks(list, at, copies, taken, merged)) {
      for (int i : {0, 1, 2, 0, 2, 3}) stage(merged[i]);
      copies_.push_back(copies);
      batches.push_back({s, first, 6, static_cast<int>(copies_.size() - 1), boundsOf(at, taken),
                         static_cast<uint32_t>(at), static_cast<uint32_t>(at + taken)});
      for (size_t i = at; i < at + taken; ++i) itemFirst_[i] = first;
      at += taken - 1;
      continue;
    }
    // A quad with soft edges is drawn grown, and one inside masks only where they reach: either
    // as a part of the quad, in steps of its edges, its texture coordinates and colour running on.
    const bool inside =
        upright && !k.writesMask && !k.screenSpace && k.mask == engine::MaskInteraction::VisibleInsideMask;
    std::array<const engine::DrawVertex*, 4> c{};
    std::optional<Edges> e;
    if ((s.soft || inside) && Corners(list, item, c) && CutsAlongItsEdges(c, Edges(c))) e.emplace(c);
    engine::Vec2 low{0, 0}, high{1, 1};
    const bool grown =
        e && s.soft && GrowSoftly(*e, softSides[at], engine::ToScreen(k, viewProjection, width, height), low, high);
    const engine::Vec2 grownLow = low, grownHigh = high;
    const Reach reach = e && inside ? InsideMasks(*e, masks, low, high) : Reach::Whole;
    if (reach == Reach::Nothing) continue;
    if (grown || reach == Reach::Part) {
      engine::DrawVertex part[4];
      e->Span(low, high, part);
      const engine::Vec2 spans[4] = {{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
      for (int i : {0, 1, 2, 0, 2, 3})
        stage(part[i], grown ? SoftEdges(spans[i], grownLow, grownHigh, softSides[at]) : engine::Vec4(kNotSoft));
    } else {
      for (uint32_t i = item.first; i < item.first + item.count; ++i) stage(vertices[i]);
    }
    itemFirst_[at] = first;
    const auto staged = static_cast<GLsizei>(staging_.size() / kFloatsPerVertex) - first;
    if (!batches.empty() && batches.back().state == s && batches.back().copies < 0) {
      batches.back().count += staged;
      batches.back().bounds = batches.back().bounds.Join(boundsOf(at, 1));
      batches.back().itemEnd = static_cast<uint32_t>(at + 1);
    } else {
      batches.push_back(
          {s, first, staged, -1, boundsOf(at, 1), static_cast<uint32_t>(at), static_cast<uint32_t>(at + 1)});
    }
  }

  // Where the batch's items from `item` on begin in the staged vertices.
  const auto vertexOf = [this](const Batch& b, uint32_t item) {
    for (uint32_t i = std::max(item, b.itemBegin); i < b.itemEnd; ++i)
      if (itemFirst_[i] >= 0) return itemFirst_[i];
    return b.first + b.count;
  };
  // The item a region is drawn from: the first after the base, or the first of all when the base
  // there is to be made anew.
  const auto startOf = [](const engine::Region& region) { return region.rebuild ? 0 : region.from; };
  // The plain regions are drawn a batch at a time rather than a region at a time: a software
  // rasterizer's cost, in time and in memory, follows the draws more than the pixels, and a busy
  // frame has dozens of regions. Each region opens its pixels in the stencil when the items it
  // draws begin (see kGate), and each batch is drawn once over all the regions open by then,
  // whole, so that its pixels come out as drawn alone. A region's quad, in pixels: the plain ones
  // in the order they open, with the first of each opening.
  std::vector<size_t> opening;  // plain regions, by the item each starts from
  for (size_t i = 0; i < redraw.regions.size(); ++i)
    if (!redraw.regions[i].multisampled) opening.push_back(i);
  std::sort(opening.begin(), opening.end(), [&](size_t a, size_t b) {
    return std::pair(startOf(redraw.regions[a]), a) < std::pair(startOf(redraw.regions[b]), b);
  });
  const auto quadOf = [this, width, height](const engine::PixelRect& r) {
    const auto x0 = static_cast<float>(r.x0), y0 = static_cast<float>(r.y0);
    const auto x1 = static_cast<float>(r.x1), y1 = static_cast<float>(r.y1);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}})
      staging_.insert(staging_.end(), {x, y, 0, x / w, y / h, 1, 1, 1, 1, kNotSoft, kNotSoft, kNotSoft, kNotSoft});
  };
  const auto openingFirst = static_cast<GLint>(staging_.size() / kFloatsPerVertex);
  for (size_t i : opening) quadOf(redraw.regions[i].rect);
  // A quad for each plain region that starts from the base, in pixels, showing the base texel for
  // pixel: all of them one draw.
  const auto baseFirst = static_cast<GLint>(staging_.size() / kFloatsPerVertex);
  for (const engine::Region& region : redraw.regions)
    if (!region.multisampled && startOf(region) > 0) quadOf(region.rect);
  const GLsizei baseCount = static_cast<GLsizei>(staging_.size() / kFloatsPerVertex) - baseFirst;
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glUseProgram(maskProgram_);
  glUniform1i(mTexture_, 0);
  glUseProgram(plainProgram_);
  glUniform1i(pTexture_, 0);
  glUseProgram(softProgram_);
  glUniform1i(sTexture_, 0);
  glUseProgram(program_);
  glUniform1i(uTexture_, 0);
  const engine::Mat4 screen = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
  drawCalls_ = 0;
  // The program in use, and the space each of the three drawing programs' matrix is set for (-1: none).
  uint32_t inUse = program_;
  int fullSpace = -1, plainSpace = -1, softSpace = -1;
  // The matrices of the pass: of the screen, or mapped onto a cell (see OntoCell).
  engine::Mat4 world = viewProjection, overlay = screen;
  const auto pass = [&](const engine::Mat4& onto) {
    world = onto * viewProjection;
    overlay = onto * screen;
    glUseProgram(maskProgram_);
    glUniformMatrix4fv(mViewProjection_, 1, GL_FALSE, glm::value_ptr(world));
    inUse = maskProgram_;
    fullSpace = plainSpace = softSpace = -1;
  };
  // Uses a drawing program, its matrix set for world or screen items.
  enum class Use : uint8_t { Full, Plain, Soft };
  const auto useFor = [&](Use use, bool screenSpace) {
    const uint32_t program = use == Use::Plain ? plainProgram_ : use == Use::Soft ? softProgram_ : program_;
    if (inUse != program) glUseProgram(program);
    inUse = program;
    int& space = use == Use::Plain ? plainSpace : use == Use::Soft ? softSpace : fullSpace;
    if (space != static_cast<int>(screenSpace)) {
      space = screenSpace;
      glUniformMatrix4fv(use == Use::Plain  ? pViewProjection_
                         : use == Use::Soft ? sViewProjection_
                                            : uViewProjection_,
                         1, GL_FALSE, glm::value_ptr(screenSpace ? overlay : world));
    }
  };
  // Draws the staged vertices [first, last) of a batch.
  const auto drawBatch = [&](const Batch& b, GLint first, GLint last, GLuint gate = 0) {
    if (b.copies >= 0) {
      // Merged masks are world items.
      if (inUse != maskProgram_) glUseProgram(maskProgram_);
      inUse = maskProgram_;
      const MaskCopies& m = copies_[static_cast<size_t>(b.copies)];
      glUniform1f(mCutoff_, b.state.cutoff);
      glUniform1i(mCopies_, m.count);
      glUniform2fv(mShift_, m.count, glm::value_ptr(m.shift[0]));
      glUniform4fv(mRect_, 1, glm::value_ptr(m.rect));
    } else if (b.state.soft) {
      useFor(Use::Soft, b.state.screenSpace);
    } else if (!b.state.greyscale && b.state.cutoff < 0) {
      useFor(Use::Plain, b.state.screenSpace);
    } else {
      useFor(Use::Full, b.state.screenSpace);
      glUniform1i(uGreyscale_, b.state.greyscale ? 1 : 0);
      glUniform1f(uCutoff_, b.state.cutoff);
    }
    Apply(b.state, gate);
    glBindTexture(GL_TEXTURE_2D, b.state.texture);
    glDrawArrays(GL_TRIANGLES, first, last - first);
    ++drawCalls_;
  };
  // Draws, of the batches that reach `r`, the items before `end`, in order.
  const auto drawItems = [&](const engine::PixelRect& r, uint32_t end) {
    for (const Batch& b : batches) {
      if (!b.bounds.Meets(r) || b.itemBegin >= end) continue;
      // A merged mask goes whole: its masks draw no colour, and any of them that reaches `r`
      // lies on the side of the split that it belongs to.
      const GLint last = b.copies >= 0 || b.itemEnd <= end ? b.first + b.count : vertexOf(b, end);
      if (last > b.first) drawBatch(b, b.first, last);
    }
  };
  // A piece of a multisampled region is cleared and drawn from the first item on, with only the
  // batches that reach it (such a region never starts from the base), so that its pixels come out
  // as a whole frame's do. `r` is the piece, in the screen's pixels; the bound target's row 0 is
  // the screen's row `originY`.
  const auto all = static_cast<uint32_t>(items.size());
  const auto drawPiece = [&](const engine::PixelRect& r, int originY) {
    glScissor(r.x0, r.y0 - originY, r.x1 - r.x0, r.y1 - r.y0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);  // a mask drawn last may have turned it off
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    drawItems(r, all);
  };
  glEnable(GL_SCISSOR_TEST);
  pass(engine::Mat4(1.0f));
  glBindFramebuffer(GL_FRAMEBUFFER, resolved.framebuffer);
  // The plain regions: the stencil closed everywhere, each region cleared where it starts from
  // the first item ...
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xff);
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  for (const engine::Region& region : redraw.regions) {
    if (region.multisampled || startOf(region) > 0) continue;
    const engine::PixelRect& r = region.rect;
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // ... the base's pixels as they are where it starts later, a draw like the others, not a copy,
  // which would make the rasterizer finish the frame so far first ...
  if (baseCount > 0) {
    glDisable(GL_SCISSOR_TEST);
    useFor(Use::Plain, true);
    glStencilFunc(GL_ALWAYS, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, base_.texture);
    glDrawArrays(GL_TRIANGLES, baseFirst, baseCount);
    glEnable(GL_BLEND);
    ++drawCalls_;
  }
  // ... and the batches in order, each region opened as the items it draws begin. Regions do not
  // overlap, so each pixel sees what its region drawn alone would give it, in the same order. A
  // draw is cut by the scissor to the open regions that its batch reaches.
  size_t open = 0;  // regions open so far, in `opening`
  const auto openUpTo = [&](uint32_t item) {
    const size_t from = open;
    while (open < opening.size() && startOf(redraw.regions[opening[open]]) <= item) ++open;
    if (open == from) return;
    glDisable(GL_SCISSOR_TEST);
    useFor(Use::Plain, true);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(kGate);
    glStencilFunc(GL_ALWAYS, kGate, kGate);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, white_);
    glDrawArrays(GL_TRIANGLES, openingFirst + static_cast<GLint>(from * 6), static_cast<GLsizei>((open - from) * 6));
    ++drawCalls_;
    glEnable(GL_SCISSOR_TEST);
  };
  // Draws vertices [first, last) of `b` over the open regions.
  const auto drawGated = [&](const Batch& b, GLint first, GLint last) {
    engine::PixelRect reach;
    for (size_t k = 0; k < open; ++k) {
      const engine::PixelRect& r = redraw.regions[opening[k]].rect;
      if (r.Meets(b.bounds)) reach = reach.Join(r);
    }
    if (reach.Empty() || last <= first) return;
    glScissor(reach.x0, reach.y0, reach.x1 - reach.x0, reach.y1 - reach.y0);
    drawBatch(b, first, last, kGate);
  };
  for (const Batch& b : batches) {
    if (b.copies >= 0) {
      // A merged mask goes whole, as in drawItems.
      openUpTo(b.itemEnd - 1);
      drawGated(b, b.first, b.first + b.count);
      continue;
    }
    for (uint32_t item = b.itemBegin; item < b.itemEnd;) {
      openUpTo(item);
      // Up to where the next region opens.
      uint32_t end = b.itemEnd;
      if (open < opening.size()) end = std::min(end, startOf(redraw.regions[opening[open]]));
      drawGated(b, vertexOf(b, item), vertexOf(b, end));
      item = end;
    }
  }
  glStencilMask(0xff);
  glEnable(GL_SCISSOR_TEST);
  // The multisampled regions are drawn one cell at a time, into a multisampled target of a cell's
  // size that is resolved into a plain one of the same size (a resolve may not move pixels) and
  // copied from there into place: a multisampled target of the whole screen would hold four colours
  // and stencils of every pixel. The cells are bands of the screen on a fixed grid, each the target's
  // height above the last, and a cell is always reached through the same matrices (the target's
  // viewport is its own), so that a pixel is drawn alike whatever region it falls in. Bands of whole
  // blocks cut no block and keep each pixel in the 2x2 group (for the mask's derivatives) that it
  // has on the screen.
  const int cellHeight = cellMultisampled_.height;
  std::vector<engine::PixelRect> pieces;  // the multisampled regions' parts in the band
  for (int cellY = 0; cellHeight > 0 && cellY < height; cellY += cellHeight) {
    const engine::PixelRect cell{0, cellY, cellMultisampled_.width, cellY + cellHeight};
    pieces.clear();
    for (const engine::Region& region : redraw.regions) {
      const engine::PixelRect& r = region.rect;
      const engine::PixelRect piece{r.x0, std::max(r.y0, cell.y0), r.x1, std::min(r.y1, cell.y1)};
      if (region.multisampled && !piece.Empty()) pieces.push_back(piece);
    }
    if (pieces.empty()) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, cellMultisampled_.framebuffer);
    glViewport(0, 0, cellMultisampled_.width, cellHeight);
    pass(OntoCell(width, height, cell));
    for (const engine::PixelRect& piece : pieces) drawPiece(piece, cellY);
    // Blits are cut by the scissor too.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cellMultisampled_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, cellResolved_.framebuffer);
    for (const engine::PixelRect& p : pieces)
      glBlitFramebuffer(p.x0, p.y0 - cellY, p.x1, p.y1 - cellY, p.x0, p.y0 - cellY, p.x1, p.y1 - cellY,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cellResolved_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.framebuffer);
    for (const engine::PixelRect& p : pieces)
      glBlitFramebuffer(p.x0, p.y0 - cellY, p.x1, p.y1 - cellY, p.x0, p.y0, p.x1, p.y1, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
  }
  glViewport(0, 0, width, height);
  pass(engine::Mat4(1.0f));
  // Then the base where it changed, for the frames after this one: the rasterizer draws it while
  // the program waits for its next frame, instead of this frame waiting for it.
  for (const engine::Region& region : redraw.regions) {
    if (region.from == 0 || !region.rebuild) continue;
    const engine::PixelRect& r = region.rect;
    glBindFramebuffer(GL_FRAMEBUFFER, base_.framebuffer);
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    drawItems(r, region.from);
  }
  glUseProgram(program_);
  glBindVertexArray(0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::CheckAgainstWhole(const engine::DrawList& list, const engine::Mat4& viewProjection,
                                 engine::Color clear) {
  const int width = resolved_.width, height = resolved_.height;
  const engine::Redraw whole = damage_.Whole();
  EnsureTarget(checkResolved_, width, height, 0);
  EnsureCellTargets(whole);
  Draw(list, viewProjection, clear, checkResolved_, whole);
  const auto read = [width, height](const Target& t) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  };
  const std::vector<uint8_t> kept = read(resolved_), drawn = read(checkResolved_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ++check_.frames;
  for (size_t i = 0; i < kept.size(); i += 4) {
    int worst = 0;
    for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int{kept[i + c]} - int{drawn[i + c]}));
    check_.worstDifference = std::max(check_.worstDifference, worst);
    if (worst > 1) ++check_.pixelsOff;
  }
}

void GlDevice::Finish() { glFinish(); }

void GlDevice::Present() {
  // The window keeps what it was last shown; only a changed picture, or one it lost, goes to it.
  if (!resolved_.framebuffer || (!changed_ && !reshow_)) return;
  if (output_.copy) {
    if (reshow_) unsentWhole_ = true;
    changed_ = false;
    reshow_ = false;
    if (unsentWhole_) {
      unsent_.assign(1, engine::PixelRect{0, 0, resolved_.width, resolved_.height});
      unsentWhole_ = false;
    }
    patches_.resize(unsent_.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.framebuffer);
    for (size_t i = 0; i < unsent_.size(); ++i) {
      Patch& p = patches_[i];
      p.rect = unsent_[i];
      p.rgba.resize(static_cast<size_t>(p.rect.Area()) * 4);
      glReadPixels(p.rect.x0, p.rect.y0, p.rect.x1 - p.rect.x0, p.rect.y1 - p.rect.y0, GL_RGBA, GL_UNSIGNED_BYTE,
                   p.rgba.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    unsent_.clear();
    output_.copy(patches_, resolved_.width, resolved_.height);
    return;
  }
  if (!output_.swap) return;
  changed_ = false;
  reshow_ = false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, resolved_.width, resolved_.height, 0, 0, resolved_.width, resolved_.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  output_.swap();
}

std::vector<uint8_t> GlDevice::ReadPixels(int& width, int& height) {
  width = resolved_.width;
  height = resolved_.height;
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  if (px.empty()) return px;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_.framebuffer);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    const unsigned a = px[i + 3];
    if (a == 0 || a == 255) continue;
    for (int c = 0; c < 3; ++c) px[i + c] = static_cast<uint8_t>(std::min(255u, (px[i + c] * 255 + a / 2) / a));
  }
  return px;
}

}  // namespace platform
