// What scenes draw with: cameras, sprites, sprite masks and materials, and the draw list that
// renderers fill each frame for the graphics device.
//
// Drawing is orthographic and sorted by sorting layer, then sorting order, then far to near (z),
// then creation order. Colours are straight alpha here; the device works premultiplied.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/world.h"

namespace engine {

class GraphicsDevice;

/// Pixels in memory and, once uploaded, on the device. Created by resources or by code (text atlases).
/// Device memory is released with the texture.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  Texture(int width, int height, std::vector<uint8_t> rgba, bool mipmaps = true);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  int width() const { return width_; }
  int height() const { return height_; }
  /// Straight RGBA8, bottom row first; emptied after upload unless `keepPixels`. Pictures from
  /// files arrive as levels only.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void SetPixels(std::vector<uint8_t> rgba, int width, int height);  // marks for re-upload
  /// Premultiplied RGBA8 levels for the device: full size first, then each half size down to
  /// 1 x 1 when mipmapped. Made from the pixels at upload, or ahead on the loading thread.
  const std::vector<std::vector<uint8_t>>& levels() const { return levels_; }
  void SetLevels(std::vector<std::vector<uint8_t>> levels, int width, int height);  // marks for re-upload
  bool hasData() const { return !pixels_.empty() || !levels_.empty(); }
  /// Makes the levels from the pixels when they are not there yet.
  void BuildLevels();
  /// Called after an upload: frees the levels, and the pixels unless `keepPixels`.
  void Uploaded();  // also learns clearEdges from the levels
  bool mipmaps() const { return mipmaps_; }
  /// Changes whenever the pixels or levels are set, and no two textures of the process share one:
  /// a drawing that shows the same stamp shows the same picture.
  uint64_t stamp() const { return stamp_; }
  /// The sides of the texture whose outermost texels are all fully transparent, so that a quad's
  /// edge along one never shows; known once it is on the device.
  enum Side : uint8_t { kLeft = 1, kRight = 2, kBottom = 4, kTop = 8 };  // u = 0, u = 1, v = 0, v = 1
  uint8_t clearSides() const { return clearSides_; }
  /// Where the texture is not fully transparent, in texture coordinates (least u and v, then
  /// greatest), with the reach of bilinear filtering round it, in its first two levels: sampled no
  /// smaller than half size, it draws nothing outside. All of it until it is on the device; an empty
  /// rectangle (least above greatest) when it is clear throughout.
  Vec4 opaqueRect() const { return opaqueRect_; }
  bool clearEdges() const { return clearSides_ == (kLeft | kRight | kBottom | kTop); }
  bool keepPixels = false;
  // Device side, managed by the render system.
  uint32_t deviceId = 0;
  uint32_t deviceEpoch = 0;  // which device holds `deviceId`
  bool dirty = true;
  std::string path;
  /// Screen pixels a texel may cover where it is drawn before resources decode the picture again:
  /// larger above `redecodeAbove`, with mipmaps below `redecodeBelow`; 0: no such limit. Set by
  /// resources, watched by the render system.
  float redecodeAbove = 0;
  float redecodeBelow = 0;

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  std::vector<std::vector<uint8_t>> levels_;
  bool mipmaps_;
  uint64_t stamp_;
  uint8_t clearSides_ = 0;
  Vec4 opaqueRect_{0, 0, 1, 1};
};
using TexturePtr = std::shared_ptr<Texture>;

/// Premultiplies straight RGBA8 pixels and, with `mipmaps`, box-filters them down to 1 x 1.
/// Safe on any thread.
std::vector<std::vector<uint8_t>> MakeLevels(const std::vector<uint8_t>& straight, int width, int height, bool mipmaps);

/// A named picture: a rectangle of a texture with a pivot and a size in world units.
struct Sprite {
  std::string name;
  TexturePtr texture;
  Vec4 uv{0, 0, 1, 1};     // u0, v0, u1, v1; v0 is the bottom edge
  Vec2 size{1, 1};         // world units at scale 1
  Vec2 pivot{0.5f, 0.5f};  // fraction of the size from the bottom left
  float pixelsPerUnit = 128;
};
using SpritePtr = std::shared_ptr<const Sprite>;

enum class BlendMode : uint8_t { Alpha, Additive, Multiply };
enum class MaskInteraction : uint8_t { None, VisibleInsideMask, VisibleOutsideMask };

/// Shared drawing settings of renderers. A renderer's own colour multiplies `color`.
struct Material {
  std::string name = "Default";
  BlendMode blend = BlendMode::Alpha;
  Color color{1, 1, 1, 1};
  bool greyscale = false;
};
using MaterialPtr = std::shared_ptr<Material>;

struct DrawVertex {
  Vec3 position;  // world
  Vec2 uv;
  Color color;  // straight alpha, premultiplied by the device
};

/// Where a batch sits in the drawing order and how it is blended and masked.
struct DrawKey {
  Texture* texture = nullptr;  // nullptr: plain colour
  BlendMode blend = BlendMode::Alpha;
  bool greyscale = false;
  int sortingLayer = 0;
  int sortingOrder = 0;
  float depth = 0;      // world z; larger is farther
  uint64_t serial = 0;  // creation order of the renderer
  MaskInteraction mask = MaskInteraction::None;
  bool writesMask = false;  // a sprite mask: writes the stencil, draws nothing
  bool erasesMask = false;  // with writesMask: takes the mask out again at the end of its range
  /// With writesMask: a mask without a range, never taken out, so that only where it lies counts,
  /// not how often it was written there. The device may draw several such at once.
  bool lastsTheFrame = false;
  float alphaCutoff = 0.5f;
  bool screenSpace = false;  // overlay and widgets: position in pixels, drawn after the scene
};

/// Filled by renderers each frame, sorted and batched by the render system.
class DrawList {
 public:
  void Quad(const DrawKey& key, const DrawVertex (&v)[4]);
  void Triangles(const DrawKey& key, std::span<const DrawVertex> vertices);
  /// Appends another list's items, keeping their keys.
  void Append(const DrawList& other);
  void Clear();
  bool empty() const { return items_.empty(); }
  struct Item {
    DrawKey key;
    uint32_t first;
    uint32_t count;  // vertices, a multiple of 3
  };
  const std::vector<Item>& items() const { return items_; }
  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  /// Stable order: world before screen space, then layer, order, far to near, serial.
  /// A mask's write comes first among equals of its back order, its erase last of its front order.
  void Sort();

 private:
  std::vector<Item> items_;
  std::vector<DrawVertex> vertices_;
};

/// Base of everything that draws. Serial numbers give creation order among equals.
class Renderer : public Component {
 public:
  Renderer();
  Renderer(const Renderer& other);
  int sortingLayer = 0;
  int sortingOrder = 0;
  MaterialPtr material;
  uint64_t serial() const { return serial_; }
  /// Adds this frame's geometry. Called only when active and enabled.
  virtual void Collect(DrawList& list) = 0;
  /// World-space bounds in x-y (min, max), for point queries; empty when nothing is drawn.
  virtual bool Bounds(Vec2& min, Vec2& max) const { return false; }

 protected:
  DrawKey BaseKey(Texture* texture) const;

 private:
  uint64_t serial_;
};

class SpriteRenderer : public Behaviour<SpriteRenderer, Renderer> {
 public:
  SpritePtr sprite;
  Color color{1, 1, 1, 1};
  bool flipX = false, flipY = false;
  /// Drawn size in units; zero means the sprite's own size.
  Vec2 size{0, 0};
  MaskInteraction maskInteraction = MaskInteraction::None;
  void Collect(DrawList& list) override;
  bool Bounds(Vec2& min, Vec2& max) const override;
};

/// Shows or hides renderers with a mask interaction where its sprite is opaque.
/// It affects renderers whose sorting order lies in [backOrder, frontOrder] when the custom range is on.
class SpriteMask : public Behaviour<SpriteMask, Renderer> {
 public:
  SpritePtr sprite;
  float alphaCutoff = 0.5f;
  bool customRange = false;
  int backOrder = 0, frontOrder = 0;
  void Collect(DrawList& list) override;
};

/// An orthographic camera. The main camera is the first enabled one tagged "MainCamera".
class Camera : public Behaviour<Camera> {
 public:
  float orthographicSize = 5;  // half the visible height in units
  Color backgroundColor = Color::Hex(0x87c8f0);
  int depth = 0;
  bool antialiasing = false;  // multisampled edges
  static Camera* main();
  float aspect() const;
  Vec2 pixelSize() const;
  /// Screen pixels a unit at z = 0 covers.
  float pixelsPerUnit() const;
  /// Screen pixels (origin bottom left, z ignored) to world, at z = 0.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Mat4 ViewProjection() const;
};

/// Screen pixels a unit covers under the scene's own camera (the largest, should it have several);
/// 0 when it has none.
float ScenePixelsPerUnit(const Scene& scene);

/// Four corners of a sprite drawn by `transform`: bottom left, bottom right, top right, top left.
/// `size` zero means the sprite's own size.
void SpriteCorners(const Sprite& sprite, const Transform& transform, Vec2 size, bool flipX, bool flipY, Color color,
                   DrawVertex (&out)[4]);

/// The graphics port: textures and drawing. The GL ES device implements it; tests may read pixels back.
class GraphicsDevice {
 public:
  GraphicsDevice();
  virtual ~GraphicsDevice() = default;
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;
  /// Distinct for every device made in the process: textures uploaded to an earlier one are sent again.
  uint32_t epoch() const { return epoch_; }
  /// Sends the texture's levels (built before the call); re-uses `deviceId` when set. Returns the device id.
  virtual uint32_t Upload(const Texture& texture) = 0;
  virtual void Release(uint32_t deviceId) = 0;
  /// Frees the memory of released textures now where the device would keep some until it next
  /// draws: between scenes frames are held undrawn while the next scene's pictures arrive.
  virtual void LetGoOfReleased() {}
  virtual Vec2 DrawableSize() const = 0;
  /// Draws a sorted list; world items with `viewProjection`, screen-space items in pixels.
  /// `antialias` asks for 4x multisampling.
  virtual void Render(const DrawList& list, const Mat4& viewProjection, Color clear, bool antialias) = 0;
  virtual void Present() = 0;
  /// Straight RGBA8 of the last frame, bottom row first.
  virtual std::vector<uint8_t> ReadPixels(int& width, int& height) = 0;

  /// The device textures release themselves from; set by the render system.
  static GraphicsDevice*& Current();

 private:
  uint32_t epoch_;
};

/// Collects the active renderers of the live scenes each frame, sorts them and draws them with
/// the main camera, then adds the overlay: screen-space items and what `OnOverlay` callbacks put
/// into `overlay()`. Uploads textures that are new or changed before drawing.
class RenderSystem final : public WorldSystem {
 public:
  explicit RenderSystem(GraphicsDevice& device);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  void Draw(World& world) override;
  void Present(World& world) override;
  void AfterFrame(World& world) override;
  void SceneSwitched(World& world) override;

  /// Screen-space items in pixels (origin bottom left), filled during the overlay pass.
  DrawList& overlay() { return overlay_; }
  /// Immediate drawing for the overlay pass: a texture (nullptr: plain colour) over the screen
  /// rectangle [min, max] in pixels, origin bottom left, above everything of lower `order`.
  void DrawTexture(Vec2 min, Vec2 max, Texture* texture, Color color = {1, 1, 1, 1}, int order = 0);
  /// The list drawn last frame, sorted; for tests and the benchmark.
  const DrawList& lastList() const { return list_; }
  GraphicsDevice& device() { return device_; }
  /// Ensures a texture is on the device; false when it has no pixels yet.
  bool Prepare(Texture& texture);
  /// Preloaded pictures go to the device a little each frame, so that a frame never stalls long.
  static constexpr size_t kUploadBytesPerFrame = 4u << 20;
  /// After a scene switch, the last picture stays up for at most this many frames while pictures
  /// of the new scene are still decoding or waiting for the device: they arrive a little each
  /// frame instead of stalling the first frame that draws them. A scene whose pictures are all on
  /// the device (a preload) shows at once.
  static constexpr int kHoldFramesAtMost = 12;
  /// A held frame draws nothing, so it spends about this long decoding the new scene's waiting
  /// pictures itself, beside the loading threads, and sends this much more to the device: enough
  /// that decoded pictures do not pile up in memory beside those on the device while the loading
  /// threads outrun it.
  static constexpr double kHeldDecodeSeconds = 0.012;
  static constexpr size_t kUploadBytesHeld = 32u << 20;
  /// Whether the screen still shows the picture of the scene before the last switch: the active
  /// scene has not been drawn yet.
  bool showsEarlierScene() const { return earlierScene_; }

 private:
  /// Tells resources of pictures drawn beyond the sizes they were decoded for.
  void ReportDrawnSizes(const Mat4& viewProjection);
  /// Whether a picture in the list has not reached this device yet.
  bool Arriving() const;
  /// Decodes pictures of the list that no loading thread has begun, for about kHeldDecodeSeconds.
  void DecodeWaiting();

  GraphicsDevice& device_;
  DrawList list_;
  DrawList overlay_;
  std::vector<TexturePtr> inFlight_;  // textures of the list being drawn, kept until it is drawn
  bool presented_ = false;            // a picture is up that a switch may keep
  int holdFrames_ = 0;                // frames left in which the last picture may stay up
  bool earlierScene_ = false;
  bool heldThisFrame_ = false;
};

}  // namespace engine
