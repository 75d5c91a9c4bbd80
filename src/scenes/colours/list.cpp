// The scenes of this family, in scene-number order.
#include "scenes/colours/colours.h"
#include "scenes/families.h"

namespace scenes {

std::vector<SceneEntry> ColourScenes() {
  return {{SceneId::IceCreamCones, "IceCreamCones", BuildIceCreamCones},
          {SceneId::IceCreamShop, "IceCreamShop", BuildIceCreamShop},
          {SceneId::MatchingColours, "MatchingColors", BuildMatchingColours},
          {SceneId::Park, "Park", BuildPark},
          {SceneId::Sea, "SeaAdventures", BuildSea}};
}

}  // namespace scenes
