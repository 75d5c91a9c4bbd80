// The scenes of this family, in scene-number order.
#include "scenes/families.h"
#include "scenes/underwater/underwater.h"

namespace scenes {

// Pairs each scene id of the underwater family with a name and the function that builds the scene,
// in a new vector on every call.
std::vector<SceneEntry> UnderwaterScenes() {
  // The digits in the ids don't give the order: UnderwaterGame6, UnderwaterGame7 and
  // UnderwaterGame5 are scenes 26, 27 and 28, so sorting the rows by id name would break the
  // scene-number order.
  return {
      {SceneId::UnderwaterGame1, "Find number", BuildFindNumber},
      {SceneId::UnderwaterGame2, "Number row", BuildNumberRow},
      {SceneId::UnderwaterGame3, "The fox and the crates", BuildNumberBox},
      {SceneId::UnderwaterGame4, "Numerals and pictures", BuildNumeralPictures},
      {SceneId::UnderwaterGame8, "Build a submarine", BuildNumberShip},
      {SceneId::UnderwaterGame6, "Number shades", BuildNumberShade},
      {SceneId::UnderwaterGame7, "Numbers in order", BuildNumberOrder},
      {SceneId::UnderwaterGame5, "Bubbles", BuildBubbles},
      {SceneId::SameNumber, "Same number", BuildSameNumber},
      {SceneId::UnderwaterGame10, "Pictures on the rocks", BuildPicturePlaces},
  };
}

}  // namespace scenes
