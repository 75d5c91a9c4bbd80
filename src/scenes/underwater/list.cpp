// The scenes of this family, in scene-number order.
#include "scenes/families.h"
#include "scenes/underwater/underwater.h"

namespace scenes {

std::vector<SceneEntry> UnderwaterScenes() {
  return {
      {SceneId::UnderwaterGame1, "Find number", BuildFindNumber},
      {SceneId::UnderwaterGame8, "Build a submarine", BuildNumberShip},
      {SceneId::UnderwaterGame6, "Number shades", BuildNumberShade},
      {SceneId::UnderwaterGame7, "Numbers in order", BuildNumberOrder},
      {SceneId::SameNumber, "Same number", BuildSameNumber},
  };
}

}  // namespace scenes
