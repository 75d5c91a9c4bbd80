// The menus outside the trains: the main menu and the scenes of the parents' area.
#pragma once

#include "engine/world.h"
#include "scenes/scene_ids.h"

namespace scenes {

void BuildMainMenu(engine::Scene& scene);

}  // namespace scenes
