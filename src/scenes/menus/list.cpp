// The scenes of this family, in scene-number order.
#include "scenes/families.h"
#include "scenes/menus/trains.h"

namespace scenes {

std::vector<SceneEntry> MenuScenes() { return {{SceneId::ShapesMenu, "ShapesMenu", BuildShapesMenu}}; }

}  // namespace scenes
