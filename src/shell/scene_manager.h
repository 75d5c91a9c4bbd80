// The scene service and the edition tables. Every scene number that code and scene data use is
// the scene's build index in the main edition (its old index); the service maps it to the
// running edition's build index when a scene loads, with 31 standing for the edition's main menu.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/world.h"

namespace kivro {

/// Old index of the main edition's main menu; in a mapped call it stands for the edition's main menu.
inline constexpr int kMainMenuScene = 31;

/// One scene row of an edition table. Indices stay text, as in the table: comparisons are
/// against the plain decimal text of a number.
struct BuildGroupItem {
  BuildGroupItem(bool Enabled, std::string path, std::string index, std::string oldIndex)
      : Enabled(Enabled), path(std::move(path)), index(std::move(index)), oldIndex(std::move(oldIndex)) {}
  bool Enabled;
  std::string path;
  std::string index;     // build index in this edition; "-1" when the edition lacks the scene
  std::string oldIndex;  // build index in the main edition
};

/// A parsed edition table: the text resource "BuildGroups/<edition>.txt", one comma-separated
/// run of (key, old index, value) triples; fields are not trimmed.
class BuildGroup {
 public:
  std::vector<BuildGroupItem> paths;
  std::string bundle;
  std::string icon;  // resource path of the edition's icon picture; nothing reads it at run time
  std::string appName;
  int mainMenuId = 0;
  std::string splashScenePath;
  std::string ratingUrl;

  /// Reads and parses the table of `name` ("Wendor" reads "rezirarur"). A missing table, a
  /// field count that is not a multiple of three, or a number that is not plain decimal throws
  /// std::runtime_error naming the table and the fault.
  static BuildGroup Load(const std::string& name);
  /// Parses table text; `editor` leaves out the splash row that a device puts first.
  static BuildGroup Parse(const std::string& text, const std::string& table, bool editor);

  /// This edition's build index for old index `i`; unmapped when no enabled row has it.
  int GetSceneNumber(int i) const;
  /// The row for old index `i` (enabled or not), or none.
  std::optional<BuildGroupItem> GetScene(int i) const;
  /// The splash path first, then the path of every row (`all`) or of the enabled ones.
  std::vector<std::string> GetAllPaths(bool all) const;

 private:
  bool IsMainEdition() const;
};

/// The persistent scene service, on the object "SceneManagerExtraM".
class SceneManagerExtra : public engine::Behaviour<SceneManagerExtra> {
 public:
  static inline engine::Ref<SceneManagerExtra> instant;
  /// The running edition's table; empty until init, and when it could not be loaded.
  static inline std::shared_ptr<BuildGroup> buildGroup;

  /// Creates the service when it is missing (the engine's own Start step takes the plain name).
  static void StartService();
  /// Loads the edition table named by the third part of the application identifier, then
  /// calls `action`. A missing or damaged table is logged as an error and leaves no table.
  void init(std::function<void()> action = {});
  /// Loads the running edition's scene for old index `i`, replacing the current scenes.
  static void LoadScene(int i);
  /// Preloads build index `i` as it is, activation held by the caller. Callers that hold a
  /// scene number map it first with MapScene.
  static std::shared_ptr<engine::AsyncLoad> LoadSceneAsync(int i);
  /// This edition's build index for old index `i` (itself when there is no table).
  static int MapScene(int i);
  /// The old index of the active scene, given its build index.
  static int GetOldIndex(int index);
  /// Whether the active scene is the edition's main menu.
  static bool isMainScene();
  /// The edition's store rating page, else the product's default.
  static std::string GetRateUrl();
  /// The active scene in the main edition; otherwise the scene at the mapped build index when
  /// it is the active one, else none.
  static engine::Scene* GetActiveScene();

  void Awake() override;

 private:
  static bool IsExtraNull(std::function<void()> action, std::function<void()> then);
  static SceneManagerExtra& Create();
};

/// The number of a scene's "SceneType" object (a word, "_", a number): the scene to preload,
/// the game's menu, or the parent menu. The last object found decides; `fallback` without one.
std::optional<int> SceneTypeNumber();
int SceneTypeNumberOr(int fallback = 40);

}  // namespace kivro
