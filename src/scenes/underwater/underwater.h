// The scene functions of the underwater number games.
#pragma once

#include "engine/world.h"

namespace scenes {

// Builders like BuildNumberShip take an empty scene and fill it: the game object is made inactive,
// its controller is wired up, and only then is it switched on.
void BuildFindNumber(engine::Scene& scene);
void BuildNumberRow(engine::Scene& scene);
void BuildNumberBox(engine::Scene& scene);
void BuildNumeralPictures(engine::Scene& scene);
void BuildNumberShip(engine::Scene& scene);
void BuildNumberShade(engine::Scene& scene);
void BuildNumberOrder(engine::Scene& scene);
void BuildBubbles(engine::Scene& scene);
void BuildSameNumber(engine::Scene& scene);
void BuildPicturePlaces(engine::Scene& scene);

}  // namespace scenes
