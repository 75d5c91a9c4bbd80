// The scene functions of the colour games.
#pragma once

#include "engine/world.h"

namespace scenes {

void BuildIceCreamCones(engine::Scene& scene);
void BuildIceCreamShop(engine::Scene& scene);
void BuildMatchingColours(engine::Scene& scene);
void BuildPark(engine::Scene& scene);
void BuildSea(engine::Scene& scene);

}  // namespace scenes
