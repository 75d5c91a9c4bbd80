#include "platform/display.h"

#include <SDL.h>
#include <SDL_image.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "platform/gl_device.h"

namespace platform {

namespace {

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct ContextDeleter {
  void operator()(void* c) const { SDL_GL_DeleteContext(c); }
};
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// SDL's video subsystem and GL driver stay loaded once started: unloading the driver with the
// last window would make a later display load it again, and leak checkers lose its symbols.
void StartVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return;
  // A software rasterizer starts a thread a core. Our frames are small, most of them a few changed
  // rectangles, and beyond four threads waking them all costs more of the processor than they save
  // (a fifth of a core at rest in the train menus). A count the user set stands.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  setenv("LP_NUM_THREADS", std::to_string(std::min(4u, cores)).c_str(), 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw DisplayError(std::string("no display available: ") + SDL_GetError());
  if (SDL_GL_LoadLibrary(nullptr) != 0) throw DisplayError(std::string("no OpenGL ES driver: ") + SDL_GetError());
}

}  // namespace

struct Display::Impl {
  std::unique_ptr<SDL_Window, WindowDeleter> window;
  std::unique_ptr<void, ContextDeleter> context;
  std::unique_ptr<GlDevice> device;
  engine::Vec2 windowSize{0, 0};
  engine::Vec2 drawable{0, 0};

  void Measure() {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window.get(), &w, &h);
    SDL_GL_GetDrawableSize(window.get(), &dw, &dh);
    windowSize = {w, h};
    drawable = {dw, dh};
  }
  // Window points (origin top left) to drawable pixels (origin bottom left).
  engine::Vec2 FromWindow(int x, int y) const {
    const engine::Vec2 scale = windowSize.x > 0 ? drawable / windowSize : engine::Vec2(1);
    return {x * scale.x, drawable.y - y * scale.y};
  }
  engine::Vec2 FromFinger(float x, float y) const { return {x * drawable.x, (1.0f - y) * drawable.y}; }

  // Shows the changed rectangles of a `width` x `height` picture through the window's own pixels.
  void Show(const std::vector<GlDevice::Patch>& patches, int width, int height) {
    SDL_Surface* surface = SDL_GetWindowSurface(window.get());  // made anew by SDL after a resize
    if (surface == nullptr) {
      engine::log::Error("cannot show the picture: {}", SDL_GetError());
      return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const SDL_PixelFormat& f = *surface->format;
    rects.clear();
    for (const GlDevice::Patch& p : patches) {
      // Clipped to the surface, which a resize may have changed before this picture followed. The
      // window's rows run from the top: picture row y is window row height - 1 - y.
      const int x0 = std::max(p.rect.x0, 0), x1 = std::min({p.rect.x1, width, surface->w});
      const int y0 = std::max({p.rect.y0, 0, height - surface->h}), y1 = std::min(p.rect.y1, height);
      if (x1 <= x0 || y1 <= y0) continue;
      const int rowPixels = p.rect.x1 - p.rect.x0;
      for (int y = y0; y < y1; ++y) {
        const uint8_t* from = p.rgba.data() + (static_cast<size_t>(y - p.rect.y0) * rowPixels + (x0 - p.rect.x0)) * 4;
        auto* to = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(height - 1 - y) * surface->pitch;
        if (f.BytesPerPixel == 4) {
          auto* px = reinterpret_cast<uint32_t*>(to) + x0;
          for (int x = x0; x < x1; ++x, from += 4)
            *px++ =
                uint32_t{from[0]} << f.Rshift | uint32_t{from[1]} << f.Gshift | uint32_t{from[2]} << f.Bshift | f.Amask;
        } else {
          for (int x = x0; x < x1; ++x, from += 4) {
            const Uint32 value = SDL_MapRGB(&f, from[0], from[1], from[2]);
            std::memcpy(to + static_cast<size_t>(x) * f.BytesPerPixel, &value, f.BytesPerPixel);
          }
        }
      }
      rects.push_back({x0, height - y1, x1 - x0, y1 - y0});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!rects.empty() && SDL_UpdateWindowSurfaceRects(window.get(), rects.data(), static_cast<int>(rects.size())) != 0)
      engine::log::Error("cannot show the picture: {}", SDL_GetError());
  }
  std::vector<SDL_Rect> rects;
};

Display::Display(const DisplayOptions& options) : impl_(std::make_unique<Impl>()), headless_(options.headless) {
  if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touches and mice stay apart; the engine's input joins them as it wants.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  // GL ES on X11 goes through EGL; without this hint SDL looks for a GLX ES profile and fails.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  StartVideo();
  // SDL falls back to drawing offscreen when there is no display; a window nobody sees is an error.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!options.headless && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      (asked == nullptr || *asked == '\0'))
    throw DisplayError("no display to open a window on (is DISPLAY set?)");

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window only receives finished frames (the device draws offscreen): it needs no depth or stencil.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  impl_->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags));
  if (!impl_->window) throw DisplayError(std::string("cannot open a window: ") + SDL_GetError());
  impl_->context.reset(SDL_GL_CreateContext(impl_->window.get()));
  if (!impl_->context) throw DisplayError(std::string("no OpenGL ES 3 context: ") + SDL_GetError());
  if (!options.headless) SDL_GL_SetSwapInterval(1);
  impl_->Measure();
  if (options.headless) impl_->drawable = {options.width, options.height};

  Impl* impl = impl_.get();
  GlDevice::Output output;
  if (!options.headless) {
    // A software rasterizer's frames are copied to the window a changed rectangle at a time, where
    // the window system can take them so (its window pixels are the drawable's); elsewhere GL shows
    // them whole.
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(impl_->window.get(), &windowWidth, &windowHeight);
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool byRectangles = GlDevice::DrawsInSoftware() && driver != nullptr && std::strcmp(driver, "x11") == 0 &&
                              impl_->drawable == engine::Vec2(windowWidth, windowHeight);
    engine::log::Debug("frames reach the window {}", byRectangles ? "a changed rectangle at a time" : "whole");
    if (byRectangles) {
      // SDL's own pixels for the window, not a texture of its renderer: the renderer would want GL.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      output.copy = [impl](const std::vector<GlDevice::Patch>& patches, int width, int height) {
        impl->Show(patches, width, height);
      };
    } else {
      output.swap = [impl] { SDL_GL_SwapWindow(impl->window.get()); };
    }
  }
  try {
    impl_->device = std::make_unique<GlDevice>([impl] { return impl->drawable; }, std::move(output));
  } catch (const std::exception& e) {
    throw DisplayError(e.what());
  }
  SDL_StopTextInput();
}

Display::~Display() {
  impl_->device.reset();
  impl_->context.reset();
  impl_->window.reset();
}

engine::GraphicsDevice& Display::device() { return *impl_->device; }

engine::Vec2 Display::size() const { return impl_->drawable; }

void Display::SetFullScreen(bool on) {
  if (headless_ || on == fullScreen_) return;
  // The desktop's own mode: no mode switch, the drawable simply takes the screen's size.
  if (SDL_SetWindowFullscreen(impl_->window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    engine::log::Debug("full screen {}: {}", on ? "on" : "off", SDL_GetError());
    return;
  }
  fullScreen_ = on;
  impl_->Measure();
}

void Display::SetTextInput(bool on) {
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

bool Display::Pump(engine::Input& input) {
  bool keepRunning = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        keepRunning = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.FocusLost();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !headless_) impl_->Measure();
        // The window shows only what it is sent; one that lost its pixels gets the kept picture again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) impl_->device->Reshow();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.MouseDown(impl_->FromWindow(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.MouseUp(impl_->FromWindow(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) input.MouseMove(impl_->FromWindow(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
          input.TouchDown(static_cast<int64_t>(e.tfinger.fingerId), impl_->FromFinger(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
          input.TouchMove(static_cast<int64_t>(e.tfinger.fingerId), impl_->FromFinger(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
          input.TouchUp(static_cast<int64_t>(e.tfinger.fingerId), impl_->FromFinger(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_TEXTINPUT:
        if (onTextInput) onTextInput(e.text.text);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) keepRunning = false;
        if (onKeyDown) onKeyDown(SDL_GetKeyName(e.key.keysym.sym));
        break;
      default:
        break;
    }
  }
  input.screenSize = impl_->drawable;
  return keepRunning;
}

bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    engine::log::Error("cannot write {}: {}x{} pixels do not match {} bytes", file, width, height, rgba.size());
    return false;
  }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888));
  if (!surface) {
    engine::log::Error("cannot write {}: {}", file, SDL_GetError());
    return false;
  }
  const size_t row = static_cast<size_t>(width) * 4;
  auto* dst = static_cast<uint8_t*>(surface->pixels);
  for (int y = 0; y < height; ++y)
    std::memcpy(dst + static_cast<size_t>(y) * surface->pitch, rgba.data() + row * (height - 1 - y), row);
  if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
    engine::log::Error("cannot write {}: {}", file, IMG_GetError());
    return false;
  }
  return true;
}

namespace {

/// WebP bytes decoded by libwebp straight into `out`, rows bottom first: no intermediate copies of
/// the pixels, which for a backdrop are 15 MiB each. Nothing when the bytes are no WebP at all;
/// false, with a reason in `error`, when they are a damaged one.
std::optional<bool> DecodeWebp(const std::vector<uint8_t>& data, engine::DecodedImage& out, std::string& error,
                               int width = 0, int height = 0) {
  WebPDecoderConfig config;
  if (WebPInitDecoderConfig(&config) == 0 || WebPGetFeatures(data.data(), data.size(), &config.input) != VP8_STATUS_OK)
    return std::nullopt;
  // Scaled, libwebp averages premultiplied colours; at full size the engine premultiplies itself.
  const bool scaled = width > 0 && height > 0 && width < config.input.width && height <= config.input.height;
  out.width = scaled ? width : config.input.width;
  out.height = scaled ? height : config.input.height;
  if (scaled) {
    config.options.use_scaling = 1;
    config.options.scaled_width = width;
    config.options.scaled_height = height;
  }
  const size_t row = static_cast<size_t>(out.width) * 4;
  out.rgba.resize(row * static_cast<size_t>(out.height));
  config.options.flip = 1;
  config.output.colorspace = scaled ? MODE_rgbA : MODE_RGBA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = out.rgba.data();
  config.output.u.RGBA.stride = static_cast<int>(row);
  config.output.u.RGBA.size = out.rgba.size();
  const VP8StatusCode status = WebPDecode(data.data(), data.size(), &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) {
    error = "damaged WebP picture (libwebp status " + std::to_string(static_cast<int>(status)) + ")";
    out = {};
    return false;
  }
  out.bottomFirst = true;
  out.premultiplied = scaled;
  return true;
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

bool SdlImageDecoder::DecodeAt(const std::filesystem::path& file, int width, int height, engine::DecodedImage& out,
                               std::string& error) {
  const auto data = ReadBytes(file, error);
  if (!data) return false;
  if (const std::optional<bool> webp = DecodeWebp(*data, out, error, width, height)) return *webp;
  return Decode(file, out, error);
}

bool SdlImageDecoder::Decode(const std::filesystem::path& file, engine::DecodedImage& out, std::string& error) {
  const auto bytes = ReadBytes(file, error);
  if (!bytes) return false;
  const std::vector<uint8_t>& data = *bytes;
  if (const std::optional<bool> webp = DecodeWebp(data, out, error)) return *webp;
  SurfacePtr loaded(IMG_Load_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1));
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  if (loaded->format->format != SDL_PIXELFORMAT_ABGR8888) {
    loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!loaded) {
      error = SDL_GetError();
      return false;
    }
  }
  out.width = loaded->w;
  out.height = loaded->h;
  const size_t row = static_cast<size_t>(out.width) * 4;
  out.rgba.resize(row * out.height);
  const auto* src = static_cast<const uint8_t*>(loaded->pixels);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.rgba.data() + row * y, src + static_cast<size_t>(y) * loaded->pitch, row);
  return true;
}

}  // namespace platform
