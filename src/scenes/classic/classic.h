// The scene functions of the classic games.
#pragma once

#include "engine/world.h"

namespace scenes {

void BuildShapes(engine::Scene& scene);
void BuildAeroplane(engine::Scene& scene);
void BuildGoodNight(engine::Scene& scene);
void BuildPizza(engine::Scene& scene);
void BuildFruitBasket(engine::Scene& scene);
void BuildFoodMenu(engine::Scene& scene);

}  // namespace scenes
