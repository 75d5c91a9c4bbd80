// The scene numbers that tests play one by one: every scene but the title, which only leads on.
#pragma once

#include <vector>

#include "scenes/all_scenes.h"

inline std::vector<int> PlayedSceneNumbers() {
  std::vector<int> numbers;
  for (const auto& e : scenes::AllScenes())
    if (e.id != scenes::SceneId::Title) numbers.push_back(scenes::Number(e.id));
  return numbers;
}
