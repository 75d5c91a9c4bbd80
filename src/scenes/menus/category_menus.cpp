// Scenes 51, 62, 20, 9, 50 and 40: the trains of the other categories, each in its own world.
#include "scenes/menus/trains.h"

namespace scenes {
namespace {

/// The animal-houses games are numbered in a row from the first.
SceneId AnimalHouses(int i) { return static_cast<SceneId>(Number(SceneId::AnimalHouses1) + i); }

}  // namespace

// Hands BuildTrain one description of the whole menu, as the other builders here do with their own
// values. Each car gives scene, picture and colour by position, so a swapped picture and colour
// would still compile. Nine cars share seven colours: blue returns on the seventh and yellow on
// the ninth, and no two neighbours match.
void BuildColorsMenu(engine::Scene& scene) {
  // Designated initializers must follow the order in which the fields are declared, so a field
  // added here has to go in its declared place.
  BuildTrain(scene, {.menu = SceneId::ColorsMenu,
                     .category = MenuCategory::Colors,
                     .world = "colors",
                     .music = "colors",
                     .cars = {{SceneId::Aeroplane, "aeroplane/plane", "blue"},
                              {SceneId::FruitBasket, "basket/basket-with-red-apple", "green"},
                              {SceneId::IceCreamCones, "menu/game-cones", "pink"},
                              {SceneId::IceCreamShop, "menu/game-shop", "yellow"},
                              {SceneId::MatchingColours, "menu/game-palette", "purple"},
                              {SceneId::Park, "menu/game-park", "orange"},
                              {SceneId::Sea, "menu/game-sea", "blue"},
                              {SceneId::ColourPens, "menu/game-pens", "red"},
                              {SceneId::SummerWinter, "summerwinter/car", "yellow"}}});
}

// Six cars, each with a colour of its own. Of the seven colours used in these menus only red is
// left out, so a seventh car can take red without repeating one.
void BuildBigSmallMenu(engine::Scene& scene) {
  BuildTrain(scene, {.menu = SceneId::BigSmallMenu,
                     .category = MenuCategory::BigSmall,
                     .world = "bigsmall",
                     .music = "bigsmall",
                     .cars = {{SceneId::GoodNight, "goodnight/teddy", "purple"},
                              {SceneId::FoodMenu, "foodmenu/dish-pizza", "orange"},
                              {SceneId::VehiclesBySize, "sizes/menu", "yellow"},
                              {SceneId::Pool, "menu/game-pool", "blue"},
                              {SceneId::Sandwich, "menu/game-sandwich", "green"},
                              {SceneId::School, "menu/game-school", "pink"}}});
}

// The cars do not follow the games' numbers: after games 1 to 4 come 8, 6, 7, 5 and 10, and no car
// opens a game 9. The ids are therefore written out one by one and cannot be counted up from the
// first as the animal houses are.
void BuildNumbersMenu(engine::Scene& scene) {
  BuildTrain(scene, {.menu = SceneId::NumbersMenu,
                     .category = MenuCategory::Numbers,
                     .world = "numbers",
                     .music = "numbers",
                     .cars = {{SceneId::UnderwaterGame1, "menu/game-find-number", "blue"},
                              {SceneId::UnderwaterGame2, "menu/game-number-row", "purple"},
                              {SceneId::UnderwaterGame3, "menu/game-fox", "orange"},
                              {SceneId::UnderwaterGame4, "menu/game-numerals", "red"},
                              {SceneId::UnderwaterGame8, "menu/game-sail", "yellow"},
                              {SceneId::UnderwaterGame6, "menu/game-places", "green"},
                              {SceneId::UnderwaterGame7, "menu/game-orders", "blue"},
                              {SceneId::UnderwaterGame5, "menu/game-bubbles", "pink"},
                              {SceneId::UnderwaterGame10, "menu/game-pictures", "purple"},
                              {SceneId::SameNumber, "menu/game-same-number", "orange"},
                              {SceneId::NumberMatching, "menu/game-counting", "green"},
                              {SceneId::Clock, "menu/game-clock", "red"}}});
}

// Ten cars over seven colours, so three colours come twice, at least three cars apart: blue on the
// second and fifth, green on the first and seventh, purple on the third and tenth. A car's colour
// moves with its entry, so a reorder can bring equal colours together.
void BuildPuzzleMenu(engine::Scene& scene) {
  BuildTrain(scene, {.menu = SceneId::PuzzleMenu,
                     .category = MenuCategory::Puzzle,
                     .world = "puzzle",
                     .music = "puzzle",
                     .cars = {{SceneId::PuzzleAnimals, "puzzle/animals", "green"},
                              {SceneId::PuzzleBirds, "puzzle/birds", "blue"},
                              {SceneId::PuzzleSpace, "puzzle/space", "purple"},
                              {SceneId::PuzzleVehicles, "puzzle/vehicles", "red"},
                              {SceneId::PuzzleUnderwater, "puzzle/underwater", "blue"},
                              {SceneId::PuzzleProfessions, "puzzle/professions", "orange"},
                              {SceneId::PuzzleDino, "puzzle/dino", "green"},
                              {SceneId::PuzzleSix, "puzzle/six", "yellow"},
                              {SceneId::PuzzleEight, "puzzle/eight", "pink"},
                              {SceneId::PuzzleTen, "puzzle/ten", "purple"}}});
}

// The colours run red, orange, yellow, green, blue, purple, pink and then start over. The tenth
// car breaks the run: its turn would be yellow, but it is blue.
void BuildFlashCardsMenu(engine::Scene& scene) {
  BuildTrain(scene, {.menu = SceneId::FlashCardsMenu,
                     .category = MenuCategory::FlashCards,
                     .world = "flashcards",
                     .music = "flashcards",
                     .cars = {{SceneId::FlashFruits, "menu/card-fruits", "red"},
                              {SceneId::FlashAnimals, "menu/card-animals", "orange"},
                              {SceneId::FlashColours, "menu/card-colours", "yellow"},
                              {SceneId::FlashShapes, "menu/card-shapes", "green"},
                              {SceneId::FlashInstruments, "menu/card-instruments", "blue"},
                              {SceneId::FlashToys, "menu/card-toys", "purple"},
                              {SceneId::FlashVehicles, "menu/card-vehicles", "pink"},
                              {SceneId::FlashFood, "menu/card-food", "red"},
                              {SceneId::FlashVegetables, "menu/card-vegetables", "orange"},
                              {SceneId::FlashSpace, "menu/card-space", "blue"}}});
}

// The first eight cars take their scene ids by offset: AnimalHouses(0) is AnimalHouses1 itself and
// AnimalHouses(7) is seven past it. Those ids must stay consecutive in SceneId, since the cast
// checks nothing and an id inserted among them would silently send later cars to the wrong scene.
// Feeding and Heads are named directly. Colours repeat every seven cars, so the eighth is red
// again.
void BuildAnimalHousesMenu(engine::Scene& scene) {
  // The last car has a fourth value, a head picture to go with its body picture; the others leave
  // that field at its default.
  BuildTrain(scene, {.menu = SceneId::AnimalHousesMenu,
                     .category = MenuCategory::AnimalHouses,
                     .world = "animalhouses",
                     .music = "animalhouses",
                     .cars = {{AnimalHouses(0), "houses/fishbowl", "red"},
                              {AnimalHouses(1), "houses/basket", "orange"},
                              {AnimalHouses(2), "houses/kennel", "yellow"},
                              {AnimalHouses(3), "houses/treehouse", "green"},
                              {AnimalHouses(4), "houses/cage", "blue"},
                              {AnimalHouses(5), "houses/igloo", "purple"},
                              {AnimalHouses(6), "houses/web", "pink"},
                              {AnimalHouses(7), "houses/tree-autumn", "red"},
                              {SceneId::Feeding, "menu/game-feeding", "orange"},
                              {SceneId::Heads, "heads/body-bear-purple", "yellow", "heads/head-bear-purple"}}});
}

}  // namespace scenes
