// The first scenes: the title with its intro video.
#include "scenes/families.h"

namespace scenes {

std::vector<SceneEntry> TitleScenes() { return {}; }

}  // namespace scenes
