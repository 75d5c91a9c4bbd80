// Stored key-value settings (int, float, string), kept in one file in the user's data folder.
// Saving replaces the file atomically; a damaged file, or something that is not a plain file,
// is set aside and defaults are used; an unwritable folder gives one warning and play goes on,
// the changes staying pending until a write succeeds. One process at a time keeps a folder.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/world.h"

namespace engine {

/// Another running process keeps the settings folder (see Prefs::Open).
class PrefsInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Main thread only. A key holds one kind of value: a Get of another kind gives the fallback.
class Prefs {
 public:
  /// Reads `file` now; nothing is written until a change is saved. An empty path keeps the
  /// settings in memory only (test players). Without a call, first use opens DefaultFile(), in
  /// memory only if another process keeps it. The file's folder is kept (locked) for this process
  /// until the next Open or its end, so that two copies of the program never write over each
  /// other's changes: throws PrefsInUse when another process keeps it.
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
  /// Adds one to the int under `key` (absent or of another kind counts as 0) and returns the new
  /// value; a counter stops at the largest int instead of turning negative.
  static int CountUp(const std::string& key);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Writes now when anything changed; the engine also saves at exit and after changes at the
  /// end of the frame (PrefsSystem). A failed write keeps the values in memory and the changes
  /// pending: the next Save tries again. True when nothing is left unsaved.
  static bool Save();
  /// Unsaved changes exist.
  static bool dirty();
  /// After a failed write the end-of-frame save waits this long before it tries again, so that
  /// a full disk is not asked 30 times a second. Two seconds unless set (tests).
  static void SetRetryDelay(double seconds);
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
