// The scenes of this family, in scene-number order.
#include "scenes/families.h"
#include "scenes/puzzles_cards/puzzles_cards.h"

namespace scenes {

std::vector<SceneEntry> PuzzleAndCardScenes() {
  return {{SceneId::PuzzleAnimals, "Jigsaw animals", BuildPuzzleAnimals},
          {SceneId::PuzzleBirds, "Jigsaw birds", BuildPuzzleBirds},
          {SceneId::PuzzleSpace, "Jigsaw space", BuildPuzzleSpace},
          {SceneId::PuzzleVehicles, "Jigsaw vehicles", BuildPuzzleVehicles},
          {SceneId::PuzzleUnderwater, "Jigsaw underwater", BuildPuzzleUnderwater},
          {SceneId::PuzzleProfessions, "Jigsaw professions", BuildPuzzleProfessions},
          {SceneId::PuzzleDino, "Jigsaw dinosaurs", BuildPuzzleDino}};
}

}  // namespace scenes
