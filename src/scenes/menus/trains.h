// The category menus: a train of cars on a hill, one car per game, each showing its game.
#pragma once

#include <string>
#include <vector>

#include "engine/world.h"
#include "scenes/menus/reactions.h"
#include "scenes/scene_ids.h"

namespace scenes {

/// One car: the game it launches, the picture that shows the game and the car's colour.
struct TrainCar {
  SceneId game;
  std::string picture;  // a baked picture, fitted into the car's window
  std::string colour;   // a variant of menu/wagon and menu/wheel
  /// Optional: a second picture shown a little above the first, as the part that the game puts
  /// onto it (a head above its body); the two are fitted into the window together.
  std::string lifted{};
};

struct TrainMenu {
  SceneId menu;
  MenuCategory category;  // what a tapped car's reaction shows
  std::string world;      // the category's place: a variant of menu/track-hill
  std::string music;
  std::vector<TrainCar> cars;  // from the engine backwards: the first car is played first
};

/// Builds a category menu.
void BuildTrain(engine::Scene& scene, const TrainMenu& train);

void BuildShapesMenu(engine::Scene& scene);
void BuildColorsMenu(engine::Scene& scene);
void BuildBigSmallMenu(engine::Scene& scene);
void BuildNumbersMenu(engine::Scene& scene);
void BuildPuzzleMenu(engine::Scene& scene);
void BuildFlashCardsMenu(engine::Scene& scene);
void BuildAnimalHousesMenu(engine::Scene& scene);

}  // namespace scenes
