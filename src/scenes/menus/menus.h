// The menus outside the trains: the main menu and the scenes of the parents' area.
#pragma once

#include "engine/world.h"
#include "scenes/kit/stage.h"
#include "scenes/scene_ids.h"

namespace scenes {

void BuildMainMenu(engine::Scene& scene);
void BuildContactForm(engine::Scene& scene);
void BuildOlderTapMenu(engine::Scene& scene);

/// The parents' button, the settings and languages panels and the gate, for a menu scene.
void ParentsArea(Stage& stage);

}  // namespace scenes
