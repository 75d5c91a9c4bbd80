// What the application knows about itself and its device; set by the platform at start.
#pragma once

#include <cstdint>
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
  /// Ends the run after the current frame. Without a platform it does nothing.
  static std::function<void()> quit;
  /// Opens a web or mail address with the system's opener (never through a shell). Only
  /// http, https and mailto addresses are opened; false when refused or failed.
  static std::function<bool(const std::string&)> openUrl;
  /// Short vibration where the device has it; nothing elsewhere.
  static std::function<void(int milliseconds)> vibrate;
  /// The user's data folder for stored settings; DefaultDataPath() until the platform sets it.
  static std::string persistentDataPath;

  /// $XDG_DATA_HOME/kivro, else ~/.local/share/kivro, else ./kivro-data when there is no home.
  static std::string DefaultDataPath();
  /// An address that openUrl may pass on: http, https or mailto, with no spaces or control
  /// characters, so that the opener never sees something that reads as an option or a command.
  static bool IsOpenableUrl(const std::string& url);
};

}  // namespace engine
