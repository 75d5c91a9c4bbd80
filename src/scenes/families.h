// The scene families; each lists the scenes it builds.
#pragma once

#include <vector>

#include "scenes/all_scenes.h"

namespace scenes {

std::vector<SceneEntry> TitleScenes();          // title.cpp
std::vector<SceneEntry> ClassicScenes();        // classic/
std::vector<SceneEntry> MenuScenes();           // menus/
std::vector<SceneEntry> IntroScenes();          // menus/intros.cpp
std::vector<SceneEntry> PuzzleAndCardScenes();  // puzzles_cards/
std::vector<SceneEntry> UnderwaterScenes();     // underwater/
std::vector<SceneEntry> ColourScenes();         // colours/
std::vector<SceneEntry> ShapeAndSizeScenes();   // shapes_sizes/

}  // namespace scenes
