// The scenes of this family, in scene-number order.
#include "scenes/families.h"

namespace scenes {

std::vector<SceneEntry> MenuScenes() { return {}; }

}  // namespace scenes
