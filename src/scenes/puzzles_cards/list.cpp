// The scenes of this family, in scene-number order.
#include "scenes/families.h"
#include "scenes/puzzles_cards/puzzles_cards.h"

namespace scenes {

// Pairs the id of each jigsaw and flash-card scene with a title and the function that fills the
// scene, and returns the table by value. The functions are only named here, so calling this builds
// no scene.
std::vector<SceneEntry> PuzzleAndCardScenes() {
  // The builders share one signature, so a row that pairs an id with another scene's builder still
  // compiles and fills the wrong scene; check id, title and builder together. The dinosaurs come
  // after the ten-piece jigsaw, though the header declares them before the six-piece one.
  return {{SceneId::PuzzleAnimals, "Jigsaw animals", BuildPuzzleAnimals},
          {SceneId::PuzzleBirds, "Jigsaw birds", BuildPuzzleBirds},
          {SceneId::PuzzleSpace, "Jigsaw space", BuildPuzzleSpace},
          {SceneId::PuzzleVehicles, "Jigsaw vehicles", BuildPuzzleVehicles},
          {SceneId::PuzzleUnderwater, "Jigsaw underwater", BuildPuzzleUnderwater},
          {SceneId::PuzzleProfessions, "Jigsaw professions", BuildPuzzleProfessions},
          {SceneId::PuzzleSix, "Jigsaw six pieces", BuildPuzzleSix},
          {SceneId::PuzzleEight, "Jigsaw eight pieces", BuildPuzzleEight},
          {SceneId::PuzzleTen, "Jigsaw ten pieces", BuildPuzzleTen},
          {SceneId::PuzzleDino, "Jigsaw dinosaurs", BuildPuzzleDino},
          {SceneId::FlashFruits, "Flash cards fruits", BuildFlashFruits},
          {SceneId::FlashAnimals, "Flash cards animals", BuildFlashAnimals},
          {SceneId::FlashColours, "Flash cards colours", BuildFlashColours},
          {SceneId::FlashShapes, "Flash cards shapes", BuildFlashShapes},
          {SceneId::FlashInstruments, "Flash cards instruments", BuildFlashInstruments},
          {SceneId::FlashToys, "Flash cards toys", BuildFlashToys},
          {SceneId::FlashVehicles, "Flash cards vehicles", BuildFlashVehicles},
          {SceneId::FlashFood, "Flash cards food", BuildFlashFood},
          {SceneId::FlashVegetables, "Flash cards vegetables", BuildFlashVegetables},
          {SceneId::FlashSpace, "Flash cards space", BuildFlashSpace}};
}

}  // namespace scenes
