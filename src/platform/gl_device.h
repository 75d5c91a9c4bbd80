// The graphics port on OpenGL ES 3: premultiplied, batched drawing into an offscreen target
// (multisampled on request) that is copied to the window on Present. The target keeps the last
// picture: a frame draws again only the regions its list changed, and shows nothing new when
// nothing changed; a window that takes rectangles is sent only the changed ones.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/damage.h"
#include "engine/render.h"

namespace platform {

class GlDevice final : public engine::GraphicsDevice {
 public:
  /// Pixels of the kept picture: premultiplied RGBA8, bottom row first.
  struct Patch {
    engine::PixelRect rect;
    std::vector<uint8_t> rgba;
  };
  /// Where finished frames go; neither set: nowhere (no window). `swap` copies the whole picture to
  /// GL's own window surface and shows it. `copy`, given instead, receives the rectangles that
  /// changed since the last frame it received (all of the picture the first time, after a resize
  /// or when the window lost its pixels) and shows them itself: with a software rasterizer the
  /// window's pixels are memory like any other, and copying only what changed is the cheap way.
  struct Output {
    std::function<void()> swap;
    std::function<void(const std::vector<Patch>& patches, int width, int height)> copy;  // the picture's size
  };
  /// Whether the current context draws on the processor (a software rasterizer), not on a GPU.
  static bool DrawsInSoftware();

  /// Needs a current GL ES 3 context. `drawableSize` gives the window's size in pixels.
  GlDevice(std::function<engine::Vec2()> drawableSize, Output output);
  ~GlDevice() override;
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  uint32_t Upload(const engine::Texture& texture) override;
  void Release(uint32_t deviceId) override;
  void LetGoOfReleased() override;
  engine::Vec2 DrawableSize() const override { return drawableSize_(); }
  void Render(const engine::DrawList& list, const engine::Mat4& viewProjection, engine::Color clear,
              bool antialias) override;
  void Present() override;
  std::vector<uint8_t> ReadPixels(int& width, int& height) override;

  /// Draw calls of the last frame, for the benchmark.
  int lastDrawCalls() const { return drawCalls_; }
  /// Waits until the device has drawn everything sent so far (for timing).
  void Finish();
  /// The next frame draws the whole screen, whatever changed.
  void Invalidate() { damage_.Invalidate(); }
  /// The next Present shows the kept picture again although nothing changed (the window lost it).
  void Reshow() { reshow_ = true; }

  /// How the frames so far were drawn.
  struct Redraws {
    int whole = 0, regions = 0, nothing = 0;
  };
  const Redraws& redraws() const { return redraws_; }
  /// With checking on, every frame that draws regions is also drawn whole aside and compared with
  /// the kept picture: a slow self-test of the regions' bookkeeping.
  void SetChecking(bool on) { checking_ = on; }
  struct Check {
    int frames = 0;           // frames compared
    int worstDifference = 0;  // the largest difference of one channel, in levels
    int64_t pixelsOff = 0;    // pixels that differed by more than one level, over all frames
  };
  const Check& check() const { return check_; }

 private:
  struct Target {
    uint32_t framebuffer = 0, color = 0, stencil = 0;
    uint32_t texture = 0;  // its colour as a texture to draw from, instead of `color`
    int width = 0, height = 0, samples = 0;
  };
  /// Shifted copies of one mask, drawn in one pass.
  static constexpr int kMaxMaskCopies = 9;
  struct MaskCopies {
    int count = 0;
    std::array<engine::Vec2, kMaxMaskCopies> shift{};  // in texture coordinates, from the drawn ones
    engine::Vec4 rect{0, 0, 0, 0};                     // the sprite's texture rectangle
  };
  /// Whether the masks lasting the frame from `at` on are copies of one quad moved a little, as an
  /// outline's are: then `merged` covers them all, `copies` tells where each lies, and `taken` items
  /// are drawn by it. Only where such masks lie counts, so one pass that writes the stencil once
  /// where any of them is opaque draws what they do.
  static bool MergeMasks(const engine::DrawList& list, size_t at, MaskCopies& copies, size_t& taken,
                         engine::DrawVertex (&merged)[4]);
  /// Whether the target had to be made anew (its pixels are undefined).
  bool EnsureTarget(Target& target, int width, int height, int samples, bool texture = false);
  static void FreeTarget(Target& target);
  /// Makes the targets of a cell of multisampled regions when `redraw` has any.
  void EnsureCellTargets(const engine::Redraw& redraw);
  /// Draws `redraw` of the list into `resolved`, a plain target of the screen's size; its
  /// multisampled regions a cell at a time through the cells' targets.
  void Draw(const engine::DrawList& list, const engine::Mat4& viewProjection, engine::Color clear, Target& resolved,
            const engine::Redraw& redraw);
  /// Draws the list whole into targets of its own and compares that with the kept picture.
  void CheckAgainstWhole(const engine::DrawList& list, const engine::Mat4& viewProjection, engine::Color clear);

  std::function<engine::Vec2()> drawableSize_;
  Output output_;
  uint32_t program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
  int uViewProjection_ = -1, uTexture_ = -1, uGreyscale_ = -1, uCutoff_ = -1;
  uint32_t plainProgram_ = 0;
  int pViewProjection_ = -1, pTexture_ = -1;
  uint32_t softProgram_ = 0;
  int sViewProjection_ = -1, sTexture_ = -1;
  uint32_t maskProgram_ = 0;
  int mViewProjection_ = -1, mTexture_ = -1, mCutoff_ = -1, mCopies_ = -1, mShift_ = -1, mRect_ = -1;
  std::vector<MaskCopies> copies_;
  Target resolved_;
  Target cellMultisampled_, cellResolved_;  // of one cell of the screen, for its multisampled regions
  // The settled bottom of the picture where it is drawn again often (see engine::Region::from).
  Target base_;
  std::vector<int32_t> itemFirst_;  // where each item's vertices begin in staging_; -1: not drawn
  Target checkResolved_;
  engine::FrameDamage damage_;
  bool changed_ = false;  // the kept picture changed since the last Present
  bool reshow_ = false;
  // What `copy` has not received yet: these rectangles, or all of the picture when `unsentWhole_`.
  std::vector<engine::PixelRect> unsent_;
  bool unsentWhole_ = true;
  std::vector<Patch> patches_;  // kept for their buffers
  bool checking_ = false;
  bool released_ = false;  // textures were deleted since LetGoOfReleased
  Redraws redraws_;
  Check check_;
  std::vector<float> staging_;
  struct Shape {
    int width, height;
    size_t levels;
    bool operator==(const Shape&) const = default;
  };
  std::map<uint32_t, Shape> shapes_;  // of each texture on the device
  int drawCalls_ = 0;
};

}  // namespace platform
