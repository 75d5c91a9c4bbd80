// The scenes of this family, in scene-number order.
#include "scenes/families.h"
#include "scenes/puzzles_cards/puzzles_cards.h"

namespace scenes {

std::vector<SceneEntry> PuzzleAndCardScenes() {
  return {{SceneId::PuzzleAnimals, "Jigsaw animals", BuildPuzzleAnimals}};
}

}  // namespace scenes
