// What the application knows about itself and its device; set by the platform at start.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class Platform : uint8_t { Desktop, Android, IPhone, Editor };

struct Application {
  static std::string identifier;  // such as "org.kivro.rezirarur"
  static std::string productName;
  static Platform platform;
  static bool isEditor() { return platform == Platform::Editor; }
  static bool isMobile() { return platform == Platform::Android || platform == Platform::IPhone; }
  static bool fullScreen;
  static int targetFrameRate;
  static std::function<void()> quit;
  /// Opens a web or mail address with the system's opener (never through a shell).
  static std::function<bool(const std::string&)> openUrl;
  /// Short vibration where the device has it.
  static std::function<void(int milliseconds)> vibrate;
  /// The user's data folder for stored settings.
  static std::string persistentDataPath;
};

}  // namespace engine
