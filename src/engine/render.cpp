/*
 * Turns what renderers collect into a drawn frame and keeps textures in step with the graphics
 * device. Draw gathers items into list_, overlay code fills overlay_, and Present merges, sorts,
 * uploads and renders them, or holds the frame after a scene switch; AfterFrame then lets waiting
 * pictures through within a byte budget. A texture passes through BuildLevels, the device's Upload
 * and Uploaded in that order, because the last step measures the levels and then frees them.
 * Stamps, serials, device epochs and the current device are shared by the whole process.
 */
#include "engine/render.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <tuple>

#include "engine/levels.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace engine {

namespace {

// Atomic, so textures made on different threads still get distinct stamps. The first is 1.
uint64_t NextStamp() {
  static std::atomic<uint64_t> stamps{0};
  return ++stamps;
}

uint64_t& NextSerial() {
  static uint64_t serial = 1;
  return serial;
}

// -1: a mask that starts here, 0: drawing, 1: a mask that ends here.
int MaskSlot(const DrawKey& k) {
  if (!k.writesMask) return 0;
  return k.erasesMask ? 1 : -1;
}

// Calls `visit` on the textures of `list`, once where one repeats side by side, until it returns
// true; whether it did.
template <class Visit>
bool AnyTexture(const DrawList& list, Visit visit) {
  // Only the previous texture is remembered, so A, A, B, A visits A, B, A: visitors must bear
  // repeats. Plain-colour items are passed over without resetting it.
  const Texture* last = nullptr;
  for (const auto& item : list.items()) {
    if (item.key.texture == nullptr || item.key.texture == last) continue;
    last = item.key.texture;
    if (visit(*item.key.texture)) return true;
  }
  return false;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, bool mipmaps)
    : width_(width), height_(height), pixels_(std::move(rgba)), mipmaps_(mipmaps), stamp_(NextStamp()) {}

Texture::~Texture() {
  if (deviceId != 0) {
    GraphicsDevice* device = GraphicsDevice::Current();
    // An id means something only to the device that gave it out; on a later device the same number
    // may belong to another texture.
    if (device != nullptr && device->epoch() == deviceEpoch) device->Release(deviceId);
  }
}

void Texture::SetPixels(std::vector<uint8_t> rgba, int width, int height) {
  pixels_ = std::move(rgba);
  // BuildLevels leaves existing levels alone, so stale ones would be uploaded in place of the new
  // pixels.
  levels_.clear();
  width_ = width;
  height_ = height;
  dirty = true;
  stamp_ = NextStamp();
}

void Texture::SetLevels(std::vector<std::vector<uint8_t>> levels, int width, int height) {
  levels_ = std::move(levels);
  width_ = width;
  height_ = height;
  dirty = true;
  stamp_ = NextStamp();
}

void Texture::BuildLevels() {
  // Premultiplying works in place. With keepPixels it runs on a copy, so pixels() stays straight;
  // otherwise the buffer itself moves on to become level 0.
  if (levels_.empty() && !pixels_.empty())
    levels_ = keepPixels ? MakeLevels(pixels_, width_, height_, mipmaps_)
                         : LevelsFrom(std::move(pixels_), width_, height_, mipmaps_);
}

namespace {

// See Texture::opaqueRect.
Vec4 OpaqueRect(const std::vector<std::vector<uint8_t>>& levels, int width, int height) {
  // Starts inverted, so the first opaque level replaces it through min and max, and a texture
  // clear throughout returns it as the empty rectangle.
  Vec4 rect{1, 1, 0, 0};
  int w = width, h = height;
  // The second level can reach farther than the first. With only column 3 of 8 opaque, level 0
  // gives u from 2/8 to 5/8, while level 1 has column 1 of 4 opaque and gives 0 to 3/4; the result
  // is 0 to 0.75.
  for (size_t level = 0; level < std::min<size_t>(2, levels.size()); ++level) {
    const std::vector<uint8_t>& texels = levels[level];
    // A level of unexpected size yields the whole texture, the answer that leaves out nothing.
    if (texels.size() != static_cast<size_t>(w) * h * 4) return {0, 0, 1, 1};
    const auto opaqueRow = [&](int y) {
      for (int x = 0; x < w; ++x)
        if (texels[(static_cast<size_t>(y) * w + x) * 4 + 3] != 0) return true;
      return false;
    };
    // Rows in from the bottom and the top, then columns in from each side between them: a picture
    // opaque to its edges is known at its first texels.
    int y0 = 0, y1 = h - 1;
    while (y0 < h && !opaqueRow(y0)) ++y0;
    // An opaque row exists, so the remaining searches need no bounds check: each stops at an
    // opaque texel at the latest.
    if (y0 < h) {
      while (!opaqueRow(y1)) --y1;
      const auto opaqueColumn = [&](int x) {
        for (int y = y0; y <= y1; ++y)
          if (texels[(static_cast<size_t>(y) * w + x) * 4 + 3] != 0) return true;
        return false;
      };
      int x0 = 0, x1 = w - 1;
      while (!opaqueColumn(x0)) ++x0;
      while (!opaqueColumn(x1)) --x1;
      // A texel reaches a sample up to a texel from its own square.
      rect = {std::min(rect.x, static_cast<float>(x0 - 1) / static_cast<float>(w)),
              std::min(rect.y, static_cast<float>(y0 - 1) / static_cast<float>(h)),
              std::max(rect.z, static_cast<float>(x1 + 2) / static_cast<float>(w)),
              std::max(rect.w, static_cast<float>(y1 + 2) / static_cast<float>(h))};
    }
    // Must round as LevelsFrom does, or the size check above rejects the next level.
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  return rect;
}

}  // namespace

// Must follow the upload, as it frees what the device reads. The sides come from level 0 alone and
// tolerate alpha 1, whereas OpaqueRect counts every alpha above 0.
void Texture::Uploaded() {
  clearSides_ = 0;
  // Without usable levels these cautious values stand: no side is clear and everything may be
  // opaque.
  opaqueRect_ = {0, 0, 1, 1};
  if (!levels_.empty() && levels_[0].size() == static_cast<size_t>(width_) * height_ * 4 && width_ > 0 && height_ > 0) {
    const std::vector<uint8_t>& px = levels_[0];
    // A texel of alpha 1 in 255 counts as clear: an edge of it cannot be told from none (a glow's
    // faint rim).
    const auto clear = [&px, this](int x, int y) { return px[(static_cast<size_t>(y) * width_ + x) * 4 + 3] <= 1; };
    bool left = true, right = true, bottom = true, top = true;
    for (int x = 0; x < width_; ++x) {
      bottom = bottom && clear(x, 0);
      top = top && clear(x, height_ - 1);
    }
    for (int y = 0; y < height_; ++y) {
      left = left && clear(0, y);
      right = right && clear(width_ - 1, y);
    }
    clearSides_ =
        static_cast<uint8_t>((left ? kLeft : 0) | (right ? kRight : 0) | (bottom ? kBottom : 0) | (top ? kTop : 0));
    opaqueRect_ = OpaqueRect(levels_, width_, height_);
  }
  levels_.clear();
  // clear() alone would keep the capacity. From here hasData() is false unless pixels are kept, so
  // a new device needs the picture reloaded.
  levels_.shrink_to_fit();
  if (!keepPixels) {
    pixels_.clear();
    pixels_.shrink_to_fit();
  }
  dirty = false;
}

// Colours are premultiplied before they are averaged, so the hidden colour of clear texels does
// not bleed into the edges of smaller levels. Pixels that do not match the size give an empty
// result.
std::vector<std::vector<uint8_t>> LevelsFrom(std::vector<uint8_t> pixels, int width, int height, bool mipmaps,
                                             bool premultiplied) {
  std::vector<std::vector<uint8_t>> levels;
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 4) return levels;
  if (!premultiplied)
    for (size_t i = 0; i < pixels.size(); i += 4) {
      const unsigned a = pixels[i + 3];
      // Adding 127 rounds to nearest: 201 at alpha 128 is 25728 / 255, about 100.9, and becomes
      // 101 rather than 100.
      for (size_t c = 0; c < 3; ++c) pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
    }
  levels.push_back(std::move(pixels));
  int w = width, h = height;
  // Runs until both sides are 1; a side that gets there first stays at 1, so 8 x 2 gives 4 x 1, 2
  // x 1 and 1 x 1.
  while (mipmaps && (w > 1 || h > 1)) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    // Valid only until the push_back below, which may move the levels; it is taken afresh each
    // round.
    const std::vector<uint8_t>& src = levels.back();
    std::vector<uint8_t> dst(static_cast<size_t>(nw) * nh * 4);
    // Each pixel is the mean of a 2 x 2 block; an odd last row or column is counted twice.
    for (int y = 0; y < nh; ++y) {
      const uint8_t* row0 = &src[static_cast<size_t>(std::min(2 * y, h - 1)) * w * 4];
      const uint8_t* row1 = &src[static_cast<size_t>(std::min(2 * y + 1, h - 1)) * w * 4];
      uint8_t* out = &dst[static_cast<size_t>(y) * nw * 4];
      for (int x = 0; x < nw; ++x) {
        const size_t x0 = static_cast<size_t>(2 * x) * 4, x1 = static_cast<size_t>(std::min(2 * x + 1, w - 1)) * 4;
        for (size_t c = 0; c < 4; ++c)
          out[static_cast<size_t>(x) * 4 + c] =
              static_cast<uint8_t>((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
      }
    }
    levels.push_back(std::move(dst));
    w = nw;
    h = nh;
  }
  return levels;
}

std::vector<std::vector<uint8_t>> MakeLevels(const std::vector<uint8_t>& straight, int width, int height,
                                             bool mipmaps) {
  return LevelsFrom(straight, width, height, mipmaps);
}

// Two triangles share the diagonal from corner 0 to corner 2, so the corners must come in order
// around the quad. There are no indices: shared corners are stored twice.
void DrawList::Quad(const DrawKey& key, const DrawVertex (&v)[4]) {
  const auto first = static_cast<uint32_t>(vertices_.size());
  for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
  items_.push_back({key, first, 6});
}

void DrawList::Triangles(const DrawKey& key, std::span<const DrawVertex> vertices) {
  // Leftover vertices that make no whole triangle are dropped: 7 become 6.
  const size_t count = vertices.size() - vertices.size() % 3;
  if (count == 0) return;
  const auto first = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + static_cast<long>(count));
  items_.push_back({key, first, static_cast<uint32_t>(count)});
}

// The other list must not be this one, since its vertices are read while these grow. With 12
// vertices already here, an item that began at 6 begins at 18.
void DrawList::Append(const DrawList& other) {
  const auto offset = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
  for (Item item : other.items_) {
    item.first += offset;
    items_.push_back(item);
  }
}

void DrawList::Clear() {
  items_.clear();
  vertices_.clear();
}

// Only items move; vertices stay where they were added, so each item's `first` remains right.
void DrawList::Sort() {
  // Vertex offsets grow in the order items were added, so they make the sort stable.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    const DrawKey& x = a.key;
    const DrawKey& y = b.key;
    // Far to near: a larger z draws first.
    return std::make_tuple(x.screenSpace, x.sortingLayer, x.sortingOrder, MaskSlot(x), -x.depth, x.serial, a.first) <
           std::make_tuple(y.screenSpace, y.sortingLayer, y.sortingOrder, MaskSlot(y), -y.depth, y.serial, b.first);
  });
}

Renderer::Renderer() : serial_(NextSerial()++) {}

// A copy takes a serial of its own, so with equal layer, order and depth it draws after its
// original.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sortingLayer(other.sortingLayer),
      sortingOrder(other.sortingOrder),
      material(other.material),
      serial_(NextSerial()++) {}

// The material's colour is not part of the key; renderers have to work it into their vertex
// colours.
DrawKey Renderer::BaseKey(Texture* texture) const {
  DrawKey key;
  key.texture = texture;
  if (material) {
    key.blend = material->blend;
    key.greyscale = material->greyscale;
  }
  key.sortingLayer = sortingLayer;
  key.sortingOrder = sortingOrder;
  key.depth = transform().position().z;
  key.serial = serial_;
  return key;
}

void SpriteCorners(const Sprite& sprite, const Transform& transform, Vec2 size, bool flipX, bool flipY, Color color,
                   DrawVertex (&out)[4]) {
  // Only a size of zero in both directions means the sprite's own; {3, 0} is taken as given and
  // has no height.
  const Vec2 s = (size.x == 0 && size.y == 0) ? sprite.size : size;
  const Vec2 lo = -sprite.pivot * s;
  const Vec2 hi = (Vec2(1.0f) - sprite.pivot) * s;
  const Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const Vec2 uvs[4] = {
      {sprite.uv.x, sprite.uv.y}, {sprite.uv.z, sprite.uv.y}, {sprite.uv.z, sprite.uv.w}, {sprite.uv.x, sprite.uv.w}};
  const Mat4 m = transform.LocalToWorld();
  // Texture coordinates stay with their corner while the position is mirrored. A sprite 4 wide
  // with pivot 0.25 spans -1 to 3, and flipped in x 1 to -3.
  for (int i = 0; i < 4; ++i) {
    // Flipping mirrors the picture about its pivot.
    const Vec2 c{flipX ? -corners[i].x : corners[i].x, flipY ? -corners[i].y : corners[i].y};
    out[i].position = Vec3(m * Vec4(c, 0.0f, 1.0f));
    out[i].uv = uvs[i];
    out[i].color = color;
  }
}

void SpriteRenderer::Collect(DrawList& list) {
  if (!sprite) return;
  const Color tint = material ? Multiply(color, material->color) : color;
  // Premultiplied, a tint with zero alpha adds nothing under Alpha or Additive, so the item is
  // left out; under Multiply it is kept.
  if (tint.a <= 0 && (!material || material->blend != BlendMode::Multiply)) return;
  DrawVertex v[4];
  SpriteCorners(*sprite, transform(), size, flipX, flipY, tint, v);
  DrawKey key = BaseKey(sprite->texture.get());
  key.mask = maskInteraction;
  list.Quad(key, v);
}

// The tint plays no part: a fully transparent sprite still has bounds although Collect adds
// nothing for it.
bool SpriteRenderer::Bounds(Vec2& min, Vec2& max) const {
  if (!sprite) return false;
  DrawVertex v[4];
  SpriteCorners(*sprite, transform(), size, flipX, flipY, color, v);
  min = max = Vec2(v[0].position);
  for (const auto& c : v) {
    min = glm::min(min, Vec2(c.position));
    max = glm::max(max, Vec2(c.position));
  }
  return true;
}

void SpriteMask::Collect(DrawList& list) {
  if (!sprite) return;
  DrawVertex v[4];
  SpriteCorners(*sprite, transform(), Vec2(0), false, false, Color{1, 1, 1, 1}, v);
  DrawKey key = BaseKey(sprite->texture.get());
  // Overrides what BaseKey took from a material, so a mask's material does not affect it.
  key.blend = BlendMode::Alpha;
  key.greyscale = false;
  key.writesMask = true;
  key.alphaCutoff = alphaCutoff;
  if (!customRange) {
    // Without a range a mask shows through for everything drawn in the frame.
    key.sortingLayer = INT_MIN;
    key.sortingOrder = INT_MIN;
    key.lastsTheFrame = true;
    list.Quad(key, v);
    return;
  }
  // The same quad goes in twice, to write the mask and to erase it. With back 2 and front 5, the
  // write sorts ahead of order 2 and the erase behind order 5. Equal orders work too, since
  // MaskSlot still puts the write first. Both keep the mask's own sorting layer.
  key.sortingOrder = backOrder;
  list.Quad(key, v);
  key.sortingOrder = frontOrder;
  key.erasesMask = true;
  list.Quad(key, v);
}

Camera* Camera::main() {
  if (!World::Exists()) return nullptr;
  for (Object* o : World::Current().FindAllWithTag("MainCamera")) {
    for (Camera* c : o->GetAll<Camera>())
      if (c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

Vec2 Camera::pixelSize() const {
  const Vec2 size = World::Exists() ? World::Current().input.screenSize : Vec2(1280, 720);
  // At least one pixel each way, so aspect() and ScreenToWorldPoint never divide by zero.
  return glm::max(size, Vec2(1.0f));
}

// A screen 720 pixels high with size 5 shows 10 units, so 72 pixels each.
float Camera::pixelsPerUnit() const { return pixelSize().y / (2 * std::max(orthographicSize, 1e-4f)); }

// Looks at root objects only. Sizes of zero or less are skipped, because the floor in
// pixelsPerUnit would turn them into millions of pixels and win the maximum.
float ScenePixelsPerUnit(const Scene& scene) {
  float most = 0;
  for (const Object* root : scene.roots())
    if (const auto* camera = root->Get<Camera>(); camera != nullptr && camera->orthographicSize > 0)
      most = std::max(most, camera->pixelsPerUnit());
  return most;
}

float Camera::aspect() const {
  const Vec2 size = pixelSize();
  return size.x / size.y;
}

Mat4 Camera::ViewProjection() const {
  const float h = std::max(orthographicSize, 1e-4f);
  const float w = h * aspect();
  const Transform& t = transform();
  // The view ignores the camera's scale.
  const Mat4 placement = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // The range of -1000 to 1000 reaches behind the camera as well as ahead, so sprites at the
  // camera's own z are visible.
  return glm::ortho(-w, w, -h, h, -1000.0f, 1000.0f) * glm::inverse(placement);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  // Maps pixels to -1 .. 1: on a 1280 x 720 screen, (1280, 360) becomes (1, 0), the middle of the
  // right edge.
  const Vec2 ndc = Vec2(screen) / pixelSize() * 2.0f - Vec2(1.0f);
  Vec4 world = glm::inverse(ViewProjection()) * Vec4(ndc, 0.0f, 1.0f);
  return {world.x / world.w, world.y / world.w, 0.0f};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec4 clip = ViewProjection() * Vec4(world, 1.0f);
  const Vec2 ndc = Vec2(clip) / clip.w;
  const Vec2 screen = (ndc + Vec2(1.0f)) * 0.5f * pixelSize();
  // The third value is the distance in world z from the camera, not a clip depth;
  // ScreenToWorldPoint ignores it.
  return {screen.x, screen.y, world.z - transform().position().z};
}

GraphicsDevice::GraphicsDevice() {
  static uint32_t epochs = 0;
  // Starts at 1, so the 0 of a texture never uploaded matches no device.
  epoch_ = ++epochs;
}

GraphicsDevice*& GraphicsDevice::Current() {
  static GraphicsDevice* device = nullptr;
  return device;
}

RenderSystem::RenderSystem(GraphicsDevice& device) : device_(device) { GraphicsDevice::Current() = &device; }

RenderSystem::~RenderSystem() {
  // Leaves the entry alone when a later render system has put its own device there. Once it is
  // null, textures that die skip their release.
  if (GraphicsDevice::Current() == &device_) GraphicsDevice::Current() = nullptr;
}

bool RenderSystem::Prepare(Texture& texture) {
  if (texture.deviceId != 0 && texture.deviceEpoch != device_.epoch()) {
    // Uploaded to a device that is gone: send it again, decoding a loaded picture anew.
    texture.deviceId = 0;
    texture.dirty = true;
    // With the id zeroed, the new device makes its own texture. Only pictures whose data was freed
    // after upload need reloading.
    if (!texture.hasData()) Resources::Reload(texture);
  }
  // The usual way out, which makes repeated calls for one texture in a frame cheap.
  if (texture.deviceId != 0 && !texture.dirty) return true;
  if (!texture.hasData()) Resources::FinishNow(texture);
  // With nothing to send, a texture already on this device can still be drawn with its earlier
  // picture.
  if (!texture.hasData()) return texture.deviceId != 0;
  texture.BuildLevels();
  texture.deviceId = device_.Upload(texture);
  texture.deviceEpoch = device_.epoch();
  texture.Uploaded();
  return texture.deviceId != 0;
}

void RenderSystem::Draw(World& world) {
  list_.Clear();
  overlay_.Clear();
  const Vec2 drawable = device_.DrawableSize();
  // Set before collecting, so cameras and renderers see this frame's size. An empty drawable keeps
  // the last one.
  if (drawable.x > 0 && drawable.y > 0) world.input.screenSize = drawable;
  for (Scene* scene : world.LiveScenes())
    for (Object* root : scene->roots())
      for (Renderer* r : root->GetAllInChildren<Renderer>())
        if (r->isActiveAndEnabled()) World::Guard(r, [&] { r->Collect(list_); });
  // Overlay callbacks run before the list is drawn and may drop the last owner of a texture.
  inFlight_.clear();
  AnyTexture(list_, [this](Texture& t) {
    // lock() gives nothing for a texture no shared_ptr owns; its owner must keep it until Present.
    // So must the owner of an overlay texture, as the overlay is not in this list yet.
    if (auto owned = t.weak_from_this().lock()) inFlight_.push_back(std::move(owned));
    return false;
  });
}

// Depth and serial stay at their defaults, so calls with the same order draw in the order they
// were made.
void RenderSystem::DrawTexture(Vec2 min, Vec2 max, Texture* texture, Color color, int order) {
  DrawKey key;
  key.texture = texture;
  key.screenSpace = true;
  key.sortingOrder = order;
  const DrawVertex v[4] = {{{min.x, min.y, 0}, {0, 0}, color},
                           {{max.x, min.y, 0}, {1, 0}, color},
                           {{max.x, max.y, 0}, {1, 1}, color},
                           {{min.x, max.y, 0}, {0, 1}, color}};
  overlay_.Quad(key, v);
}

bool RenderSystem::Arriving() const {
  // Present calls this after merging, so overlay pictures count as well.
  return AnyTexture(list_, [](const Texture& t) { return Resources::OnItsWay(t); });
}

void RenderSystem::DecodeWaiting() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kHeldDecodeSeconds));
  AnyTexture(list_, [end](Texture& t) {
    // Checked before each picture, not during one, so the last decode may run past the limit.
    if (Clock::now() >= end) return true;
    if (Resources::OnItsWay(t)) Resources::TryFinish(t);
    return false;
  });
}

void RenderSystem::Present(World& world) {
  // Merged only now, because the overlay is filled after Draw.
  list_.Append(overlay_);
  list_.Sort();
  heldThisFrame_ = false;
  // A held frame returns before the device draws or presents, which leaves the last picture up.
  // The count falls with each one, so pictures that never arrive cannot hold the screen for good.
  if (holdFrames_ > 0 && Arriving()) {
    --holdFrames_;
    DecodeWaiting();
    heldThisFrame_ = true;
    inFlight_.clear();
    return;
  }
  // Once a frame is drawn the hold is over, even if other pictures turn up later.
  holdFrames_ = 0;
  for (const auto& item : list_.items())
    if (item.key.texture) Prepare(*item.key.texture);
  Camera* camera = Camera::main();
  if (!camera) {
    const auto cameras = world.FindObjectsOfType<Camera>();
    // Without a main camera, the enabled one of least depth serves; among equals the first found.
    for (Camera* c : cameras)
      if (c->isActiveAndEnabled() && (!camera || c->depth < camera->depth)) camera = c;
  }
  const Mat4 vp = camera ? camera->ViewProjection() : Mat4(1.0f);
  const Color clear = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
  device_.Render(list_, vp, clear, camera && camera->antialiasing);
  ReportDrawnSizes(vp);
  device_.Present();
  presented_ = true;
  earlierScene_ = false;
  inFlight_.clear();
}

void RenderSystem::ReportDrawnSizes(const Mat4& viewProjection) {
  const Vec2 halfScreen = 0.5f * device_.DrawableSize();
  const auto& vertices = list_.vertices();
  for (const auto& item : list_.items()) {
    Texture* t = item.key.texture;
    if (t == nullptr || (t->redecodeAbove <= 0 && t->redecodeBelow <= 0) || item.count < 3) continue;
    // Two edges of the first triangle, on the screen and in the texture's pixels.
    const DrawVertex* v = &vertices[item.first];
    const Vec2 texels{static_cast<float>(t->width()), static_cast<float>(t->height())};
    float most = 0, least = 0;
    for (int e = 0; e < 2; ++e) {
      const Vec3 edge = v[e + 1].position - v[e].position;
      // An edge is a direction, so w = 0 leaves out the camera's translation. Clip space is 2
      // wide, hence half the screen per unit.
      const Vec2 screen = item.key.screenSpace ? Vec2(edge) : Vec2(viewProjection * Vec4(edge, 0.0f)) * halfScreen;
      const float along = glm::length((v[e + 1].uv - v[e].uv) * texels);
      // An edge along which the texture does not change has no ratio and would divide by zero.
      if (along <= 0) continue;
      // Screen pixels per texel: 256 texels drawn across 512 pixels give 2.
      const float ratio = glm::length(screen) / along;
      most = std::max(most, ratio);
      least = least == 0 ? ratio : std::min(least, ratio);
    }
    // When both limits are passed, as in a strongly stretched picture, the larger ratio is the one
    // reported.
    if ((t->redecodeAbove > 0 && most > t->redecodeAbove) || (least > 0 && least < t->redecodeBelow))
      Resources::DrawnAt(*t, most > t->redecodeAbove && t->redecodeAbove > 0 ? most : least);
  }
}

void RenderSystem::AfterFrame(World&) {
  // Held frames draw nothing, so the device is told to free released memory now.
  if (heldThisFrame_) device_.LetGoOfReleased();
  Resources::Pump([this](Texture& t) { Prepare(t); }, heldThisFrame_ ? kUploadBytesHeld : kUploadBytesPerFrame);
}

void RenderSystem::SceneSwitched(World&) {
  Resources::FreeUnused();
  device_.LetGoOfReleased();
  // Before anything was presented there is no picture to keep up, so the first scene is drawn
  // without a hold.
  holdFrames_ = presented_ ? kHoldFramesAtMost : 0;
  earlierScene_ = presented_;
}

}  // namespace engine
