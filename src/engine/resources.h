// Resources by path: pictures, text, sounds and fonts from the baked content folder.
//
// Paths are relative to the content root and have no extension ("pictures/meadow/flower").
// Pictures decode on a worker thread; what a scene asks for while it is built is what its preload
// waits for. Anything no scene uses is freed at a scene switch.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render.h"

namespace engine {

struct AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class Resources {
 public:
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  /// A picture with its pivot and size in units; a missing or damaged one logs an error and
  /// yields a small placeholder, never nullptr.
  static SpritePtr LoadSprite(const std::string& path);
  static bool Exists(const std::string& path);
  /// A text resource (edition tables, language tables); nullopt when missing.
  static std::optional<std::string> LoadText(const std::string& path);
  /// A sound; nullptr (and a logged error) when missing or damaged.
  static AudioClipPtr LoadClip(const std::string& path);
  /// Absolute path of a content file, such as a font or video.
  static std::filesystem::path PathOf(const std::string& relative);
};

}  // namespace engine
