// The scene functions of the classic games.
#pragma once

#include <string>

#include "engine/world.h"
#include "scenes/kit/stage.h"

namespace scenes {

/// Adds to the scene's recordings (made by kit::GameBasics) the name `name`, spoken with the word
/// recorded as voice/`word`: a game whose items are named by number says what the number stands for.
void SpeakAs(Stage& stage, const std::string& name, const std::string& word);

void BuildShapes(engine::Scene& scene);
void BuildAeroplane(engine::Scene& scene);
void BuildGoodNight(engine::Scene& scene);
void BuildPizza(engine::Scene& scene);
void BuildFruitBasket(engine::Scene& scene);
void BuildFoodMenu(engine::Scene& scene);
void BuildFishBee(engine::Scene& scene);
void BuildKittyBird(engine::Scene& scene);
void BuildDogFrog(engine::Scene& scene);
void BuildMonkeyDolphin(engine::Scene& scene);
void BuildParrotSeal(engine::Scene& scene);
void BuildOwlPenguin(engine::Scene& scene);
void BuildSpiderChicken(engine::Scene& scene);
void BuildSquirrelHippo(engine::Scene& scene);
void BuildColourPens(engine::Scene& scene);
void BuildNumberMatching(engine::Scene& scene);
void BuildHeads(engine::Scene& scene);
void BuildSummerWinter(engine::Scene& scene);
void BuildClock(engine::Scene& scene);
void BuildFeeding(engine::Scene& scene);
void BuildBuildings(engine::Scene& scene);
void BuildPairs(engine::Scene& scene);

}  // namespace scenes
