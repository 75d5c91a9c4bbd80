// The scene functions of the shape and size games.
#pragma once

#include "engine/world.h"

namespace scenes {

void BuildRobots(engine::Scene& scene);
void BuildShapeSorting(engine::Scene& scene);
void BuildShapeVehicles(engine::Scene& scene);
void BuildWoodenForms(engine::Scene& scene);
void BuildVehiclesBySize(engine::Scene& scene);
void BuildPool(engine::Scene& scene);
void BuildSandwich(engine::Scene& scene);
void BuildSchool(engine::Scene& scene);

}  // namespace scenes
