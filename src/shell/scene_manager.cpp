/*
 * Turns old scene indices into the running edition's build indices through a table parsed from
 * comma-separated text. init takes the edition name from the application identifier and leaves the
 * parsed table in the static buildGroup, which the static calls then read. While that pointer is
 * null, the scene lookups treat old and build indices as the same number. LoadScene brings the
 * service up itself when there is none; the other lookups use only what init has already loaded.
 * SceneTypeNumber stands apart and reads a scene number out of a tagged object's name.
 */
#include "shell/scene_manager.h"

#include <charconv>
#include <stdexcept>

#include "engine/app.h"
#include "engine/log.h"
#include "shell/product_settings.h"

namespace kivro {

namespace {

constexpr const char* kServiceObject = "SceneManagerExtraM";

/// A plain decimal number, or none: no blanks, no sign but a leading minus.
std::optional<int> Decimal(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Parsing stops at the first unusable character, so "12a" yields 12 but leaves ptr short of end
  // and is refused. A number too large for int is reported through ec.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

int DecimalOr(const std::string& text, int fallback) { return Decimal(text).value_or(fallback); }

// Empty fields are kept, so "a,,b" gives three fields and an empty text gives one empty field.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

}  // namespace

BuildGroup BuildGroup::Parse(const std::string& text, const std::string& table, bool editor) {
  auto fail = [&](const std::string& why) { return std::runtime_error("edition table " + table + ": " + why); };
  BuildGroup group;
  const auto fields = SplitAtCommas(text);
  // An empty table is refused here too, as its single empty field is no whole triple; so is a
  // trailing comma, which adds a fourth field to "a,1,2,".
  if (fields.size() % 3 != 0) {
    throw fail(std::to_string(fields.size()) + " fields, not whole (key, old index, value) triples");
  }
  for (size_t f = 0; f < fields.size(); f += 3) {
    const std::string& key = fields[f];
    const std::string& second = fields[f + 1];
    const std::string& third = fields[f + 2];
    if (key == "icon") {
      group.icon = "BuildGroups/icons/" + third;
    } else if (key == "bundle") {
      group.bundle = third;
    } else if (key == "productName") {
      group.appName = third;
    } else if (key == "main") {
      const auto main = Decimal(third);
      if (!main) throw fail("main menu '" + third + "' is not a number");
      group.mainMenuId = *main;
    } else if (key == "splash") {
      group.splashScenePath = third;
    } else if (key == "ratingUrl") {
      group.ratingUrl = third;
    } else {
      // Every key that is not one of the settings above is taken as a scene path, so a misspelt
      // setting ends up here and throws unless both its other fields are numbers.
      if (!Decimal(second) || !Decimal(third)) {
        throw fail("scene row '" + key + "' has indices '" + second + "', '" + third + "'");
      }
      // The triple "menu,31,4" becomes path "menu", index 4, old index 31. With "-1" as its value
      // the row is kept but disabled: GetSceneNumber passes over it, while GetScene still returns
      // it.
      group.paths.emplace_back(third != "-1", key, third, second);
    }
  }
  // The bundle decides whether this is the main edition, so a table without a bundle row is judged
  // by the application's own identifier.
  if (group.bundle.empty()) group.bundle = engine::Application::identifier;
  if (group.appName.empty()) group.appName = engine::Application::productName;
  // This has to follow the loop, because the splash row may stand anywhere in the table. Being
  // first, the inserted row wins a lookup of old index 0.
  if (!editor) group.paths.insert(group.paths.begin(), BuildGroupItem(true, group.splashScenePath, "0", "0"));
  return group;
}

bool BuildGroup::IsMainEdition() const { return bundle == ProductSettings::MainEditionIdentifier; }

int BuildGroup::GetSceneNumber(int i) const {
  if (IsMainEdition()) return i;
  engine::log::Debug("came: {}", i);
  // The main menu id is itself an old index and is still looked up below. With mainMenuId 5 and a
  // row of old index 5 and index 2, a call with 31 returns 2; without such a row it returns 5, not
  // 31.
  if (i == kMainMenuScene) i = mainMenuId;
  const std::string wanted = std::to_string(i);
  for (const auto& row : paths) {
    if (!row.Enabled || row.oldIndex != wanted) continue;
    const int index = DecimalOr(row.index, i);
    engine::log::Debug("Found: {},,{}", index, row.path);
    return index;
  }
  return i;
}

std::optional<BuildGroupItem> BuildGroup::GetScene(int i) const {
  if (IsMainEdition()) {
    const std::string text = std::to_string(i);
    // The main edition gets a row made up on the spot, never none. Its path comes from the last
    // row with that index and stays empty when no row matches.
    std::string path;
    for (const auto& row : paths)
      if (row.index == text) path = row.path;
    return BuildGroupItem(true, path, text, text);
  }
  engine::log::Debug("came: {}", i);
  if (i == kMainMenuScene) i = mainMenuId;
  const std::string wanted = std::to_string(i);
  for (const auto& row : paths)
    if (row.oldIndex == wanted) return row;
  return std::nullopt;
}

std::vector<std::string> BuildGroup::GetAllPaths(bool all) const {
  std::vector<std::string> out{splashScenePath};
  for (const auto& row : paths)
    if (all || row.Enabled) out.push_back(row.path);
  return out;
}

void SceneManagerExtra::Awake() {
  // A free slot is claimed and a second service removes itself. When Create has already set
  // instant to this one, neither branch runs.
  if (!instant) {
    instant = this;
  } else if (instant.Get() != this) {
    world().Destroy(*this);
  }
  if (object().parentObject() == nullptr) world().KeepAcrossLoads(object());
}

// Makes a new object on each call and loads no table, so callers test instant first and run init
// on the result.
SceneManagerExtra& SceneManagerExtra::Create() {
  engine::Object& o = engine::World::Current().CreateObject(kServiceObject);
  auto& service = o.Add<SceneManagerExtra>();
  // A service made inside a scene build wakes after the build; it must serve at once.
  if (!instant) instant = &service;
  return service;
}

void SceneManagerExtra::StartService() {
  if (instant) return;
  Create().init();
}

void SceneManagerExtra::init(std::function<void()> action) {
  const std::string& id = engine::Application::identifier;
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t dot = id.find('.', start);
    parts.push_back(id.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // Dropping the old table first means that a failure below leaves none, and MapScene then returns
  // its argument unchanged.
  buildGroup.reset();
  if (parts.size() < 3) {
    engine::log::Error("application identifier '{}' names no edition (it needs three dot-separated parts)", id);
  } else {
    try {
      // For "com.studio.edition.beta" this loads "edition"; parts after the third are ignored.
      buildGroup = std::make_shared<BuildGroup>(BuildGroup::Load(parts[2]));
    } catch (const std::exception& e) {
      engine::log::Error("{}", e.what());
    }
  }
  // The action runs even when no table could be loaded.
  if (action) action();
}

bool SceneManagerExtra::IsExtraNull(std::function<void()> action, std::function<void()> then) {
  if (instant) return false;
  Create().init(std::move(action));
  if (then) then();
  return true;
}

int SceneManagerExtra::MapScene(int i) { return buildGroup ? buildGroup->GetSceneNumber(i) : i; }

void SceneManagerExtra::LoadScene(int i) {
  const bool created = IsExtraNull([i] { MapScene(i); }, {});
  // The mapping must follow IsExtraNull, which may only now have loaded the table.
  const int mapped = MapScene(i);
  if (!created) engine::log::Debug("{}", mapped);
  engine::World::Current().LoadScene(mapped);
}

std::shared_ptr<engine::AsyncLoad> SceneManagerExtra::LoadSceneAsync(int i) {
  return engine::World::Current().LoadSceneAsync(i);
}

int SceneManagerExtra::GetOldIndex(int index) {
  if (engine::Application::isEditor() || !buildGroup || buildGroup->bundle == ProductSettings::MainEditionIdentifier) {
    return index;
  }
  // The search goes by the active scene; the argument is only the answer when no row matches.
  const std::string active = std::to_string(engine::World::Current().activeScene().buildIndex());
  for (const auto& row : buildGroup->paths)
    if (row.index == active) return DecimalOr(row.oldIndex, index);
  return index;
}

bool SceneManagerExtra::isMainScene() {
  const int active = engine::World::Current().activeScene().buildIndex();
  if (engine::Application::isEditor()) return active == kMainMenuScene;
  const int mainMenu = buildGroup ? buildGroup->mainMenuId : kMainMenuScene;
  // Both sides are old indices. If mainMenuId is 5 and its row has index 2, active build index 2
  // maps back to 5 and matches.
  const int old = GetOldIndex(active);
  engine::log::Debug("{}=={}", mainMenu, old);
  return mainMenu == old;
}

std::string SceneManagerExtra::GetRateUrl() {
  if (buildGroup && !buildGroup->ratingUrl.empty()) return buildGroup->ratingUrl;
  return ProductSettings::Current().DefaultRatingUrl;
}

engine::Scene* SceneManagerExtra::GetActiveScene() {
  engine::Scene& active = engine::World::Current().activeScene();
  if (!buildGroup || buildGroup->bundle == ProductSettings::MainEditionIdentifier) return &active;
  return buildGroup->GetSceneNumber(active.buildIndex()) == active.buildIndex() ? &active : nullptr;
}

std::optional<int> SceneTypeNumber() {
  const auto tagged = engine::World::Current().FindAllWithTag("SceneType");
  if (tagged.empty()) return std::nullopt;
  const std::string& name = tagged.back()->name;
  const size_t underscore = name.find('_');
  if (underscore == std::string::npos) return std::nullopt;
  const size_t next = name.find('_', underscore + 1);
  // From "Menu_12_b" this cuts out "12". Without a second underscore the rest of the name must be
  // the number.
  return Decimal(name.substr(underscore + 1, next == std::string::npos ? std::string::npos : next - underscore - 1));
}

int SceneTypeNumberOr(int fallback) { return SceneTypeNumber().value_or(fallback); }

}  // namespace kivro
