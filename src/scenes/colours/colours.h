// The scene functions of the colour games.
#pragma once

#include "engine/world.h"

namespace scenes {

void BuildMatchingColours(engine::Scene& scene);

}  // namespace scenes
