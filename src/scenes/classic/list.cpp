// The scenes of this family, in scene-number order.
#include "scenes/classic/classic.h"
#include "scenes/families.h"

namespace scenes {
namespace {

/// The animal houses are scenes 32 to 39.
SceneId AnimalHouse(int k) { return static_cast<SceneId>(Number(SceneId::AnimalHouses1) + k); }

}  // namespace

// Builds a new list on each call. An entry ties a scene's number to its name and to the function
// that fills the scene; the builders are only named here, not run, so making the list loads no
// pictures or sounds.
std::vector<SceneEntry> ClassicScenes() {
  // The animal houses get their numbers by offset: with the first at 32, AnimalHouse(2) gives 34
  // for DogFrog and AnimalHouse(7) gives 39. The cast checks no range, so k must stay within 0 to
  // 7 and be used once.
  return {{SceneId::Silhouettes, "Shapes", BuildShapes},
          {SceneId::Aeroplane, "Airplane", BuildAeroplane},
          {SceneId::GoodNight, "Good Night", BuildGoodNight},
          {SceneId::Pizza, "Pizza", BuildPizza},
          {SceneId::FruitBasket, "FruitBasket", BuildFruitBasket},
          {SceneId::FoodMenu, "FoodMenu", BuildFoodMenu},
          {AnimalHouse(0), "FishBee", BuildFishBee},
          {AnimalHouse(1), "KittyBird", BuildKittyBird},
          {AnimalHouse(2), "DogFrog", BuildDogFrog},
          {AnimalHouse(3), "MonkeyDolphin", BuildMonkeyDolphin},
          {AnimalHouse(4), "ParrotSeal", BuildParrotSeal},
          {AnimalHouse(5), "OwlPenguin", BuildOwlPenguin},
          {AnimalHouse(6), "SpiderChicken", BuildSpiderChicken},
          {AnimalHouse(7), "SquirrelHippo", BuildSquirrelHippo},
          {SceneId::ColourPens, "ColourPens", BuildColourPens},
          {SceneId::NumberMatching, "NumberMatching", BuildNumberMatching},
          {SceneId::Heads, "Heads", BuildHeads},
          {SceneId::SummerWinter, "SummerWinter", BuildSummerWinter},
          {SceneId::Clock, "Clock", BuildClock},
          {SceneId::Feeding, "Feeding", BuildFeeding},
          {SceneId::Buildings, "Buildings", BuildBuildings},
          {SceneId::Pairs, "Pairs", BuildPairs}};
}

}  // namespace scenes
