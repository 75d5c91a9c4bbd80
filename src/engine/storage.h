// Stored key-value settings (int, float, string), kept in one file in the user's data folder.
// Saving replaces the file atomically; a damaged file is set aside and defaults are used; an
// unwritable folder gives one warning and play goes on.
#pragma once

#include <filesystem>
#include <string>

#include "engine/world.h"

namespace engine {

/// Main thread only. A key holds one kind of value: a Get of another kind gives the fallback.
class Prefs {
 public:
  /// Reads `file` now; nothing is written until a change is saved. An empty path keeps the
  /// settings in memory only (test players). Without a call, first use opens DefaultFile().
  static void Open(const std::filesystem::path& file);
  /// `settings.json` in Application::persistentDataPath.
  static std::filesystem::path DefaultFile();
  /// The file in use; empty when in memory only.
  static const std::filesystem::path& File();
  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Writes now when anything changed; the engine also saves at exit and after changes at the
  /// end of the frame (PrefsSystem). A failed write keeps the values in memory.
  static void Save();
  /// Unsaved changes exist.
  static bool dirty();
};

/// Saves changed settings at the end of every frame and once more when the world goes.
class PrefsSystem final : public WorldSystem {
 public:
  PrefsSystem() = default;
  PrefsSystem(const PrefsSystem&) = delete;
  PrefsSystem& operator=(const PrefsSystem&) = delete;
  ~PrefsSystem() override;
  void AfterFrame(World& world) override;
};

}  // namespace engine
