// Stored key-value settings (int, float, string), kept in one file in the user's data folder.
// Saving replaces the file atomically; a damaged file is set aside and defaults are used; an
// unwritable folder gives one warning and play goes on.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Prefs {
 public:
  static void Open(const std::filesystem::path& file);
  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Writes now; the engine also saves at exit and after changes at the end of the frame.
  static void Save();
};

}  // namespace engine
