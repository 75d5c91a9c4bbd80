// The one list of all scenes: each main-edition scene number with the function that builds it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world.h"
#include "scenes/scene_ids.h"

namespace scenes {

struct SceneEntry {
  SceneId id;
  std::string name;
  std::function<void(engine::Scene&)> build;
};

const std::vector<SceneEntry>& AllScenes();
/// The entry of a main-edition scene number, or nullptr when no scene of that number is built.
const SceneEntry* FindScene(int number);
/// The entry of that name ("ShapesIntro"), or nullptr.
const SceneEntry* FindSceneNamed(std::string_view name);

}  // namespace scenes
