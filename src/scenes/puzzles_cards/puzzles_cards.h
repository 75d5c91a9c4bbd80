// The scene functions of the jigsaw and flash-card family.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/world.h"
#include "scenes/scene_ids.h"

namespace scenes {

/// A jigsaw scene: one picture after another from `pictures` (jigsaw names), under `backdrop`.
void BuildJigsaw(engine::Scene& scene, SceneId menu, const std::string& backdrop,
                 const std::vector<std::string>& pictures);

/// The furniture and toys that a room's backdrop draws where a jigsaw's pieces could rest, and
/// that they leave free: rectangles in units, least corner first. None for an open place.
std::vector<std::pair<engine::Vec2, engine::Vec2>> JigsawFurniture(const std::string& backdrop);

void BuildPuzzleAnimals(engine::Scene& scene);
void BuildPuzzleBirds(engine::Scene& scene);
void BuildPuzzleSpace(engine::Scene& scene);
void BuildPuzzleVehicles(engine::Scene& scene);
void BuildPuzzleUnderwater(engine::Scene& scene);
void BuildPuzzleProfessions(engine::Scene& scene);
void BuildPuzzleDino(engine::Scene& scene);
void BuildPuzzleSix(engine::Scene& scene);
void BuildPuzzleEight(engine::Scene& scene);
void BuildPuzzleTen(engine::Scene& scene);

void BuildFlashFruits(engine::Scene& scene);
void BuildFlashAnimals(engine::Scene& scene);
void BuildFlashColours(engine::Scene& scene);
void BuildFlashShapes(engine::Scene& scene);
void BuildFlashInstruments(engine::Scene& scene);
void BuildFlashToys(engine::Scene& scene);
void BuildFlashVehicles(engine::Scene& scene);
void BuildFlashFood(engine::Scene& scene);
void BuildFlashVegetables(engine::Scene& scene);
void BuildFlashSpace(engine::Scene& scene);

}  // namespace scenes
