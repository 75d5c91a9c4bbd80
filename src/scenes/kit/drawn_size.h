// How large a scene's camera shows things, so that pictures are decoded for the size they are drawn
// at rather than the size they were drawn in.
#pragma once

#include <string>

#include "engine/render.h"
#include "engine/world.h"

namespace scenes {

/// Screen pixels that a unit at `scale` covers under the scene's camera as it stands; 0 without a
/// camera, or at scale 0 (a picture that grows in later, whose size is not known).
float DrawnPixelsPerUnit(const engine::Scene& scene, float scale);

/// The baked picture `path` for something this scene draws at `scale` (cars, pieces, whatever the
/// game copies or shows later), decoded for that size. One drawn at no known size uses Stage::Sprite.
engine::SpritePtr SpriteAt(const engine::Scene& scene, const std::string& path, float scale);

}  // namespace scenes
