// The window and its GL ES 3 device, and the SDL events that become engine input.
// A headless display draws offscreen at a fixed size, for tests and the playtest's contact sheets.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/input.h"
#include "engine/render.h"
#include "engine/resources.h"

namespace platform {

/// Opening a display failed; the message says why in one line.
class DisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DisplayOptions {
  std::string title = "Kivro";
  int width = 1280;  // pixels
  int height = 720;
  /// Offscreen, fixed size, never shown; selects SDL's offscreen video driver.
  bool headless = false;
};

class Display {
 public:
  /// Throws DisplayError when there is no display or no GL ES 3.
  explicit Display(const DisplayOptions& options);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  engine::GraphicsDevice& device();
  /// Drawable size in pixels.
  engine::Vec2 size() const;
  bool headless() const { return headless_; }
  /// Fills the screen (on) or goes back to the window it opened as (off). A headless display
  /// keeps its size.
  void SetFullScreen(bool on);
  bool fullScreen() const { return fullScreen_; }

  /// Feeds pending SDL events to `input` (and keeps its screen size); false once the user asked to
  /// quit by closing the window or pressing Esc.
  bool Pump(engine::Input& input);

  /// Text typed while text input is on, UTF-8.
  std::function<void(const std::string& utf8)> onTextInput;
  /// Keys pressed, by SDL's key name ("Backspace", "Return", "Left" ...).
  std::function<void(const std::string& key)> onKeyDown;
  void SetTextInput(bool on);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool headless_;
  bool fullScreen_ = false;
};

/// Writes straight RGBA8 pixels, bottom row first, as a PNG file. False (and a logged error) on failure.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

/// Pictures from files: WebP through libwebp, straight into bottom-first rows; PNG through SDL2_image.
/// Safe on the loading thread.
class SdlImageDecoder final : public engine::ImageDecoder {
 public:
  bool Decode(const std::filesystem::path& file, engine::DecodedImage& out, std::string& error) override;
  /// WebP scales as it decodes (and premultiplies, so that edges do not darken); PNG keeps its size.
  bool DecodeAt(const std::filesystem::path& file, int width, int height, engine::DecodedImage& out,
                std::string& error) override;
};

}  // namespace platform
