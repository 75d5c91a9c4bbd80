// How straight pixels become the device's premultiplied levels, shared by the render system and the
// loading threads; not for use outside the engine.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// As MakeLevels, but premultiplies `pixels` where they lie (unless they are `premultiplied`
/// already) and makes them the first level, so that a large picture is never held twice at full
/// size. Safe on any thread.
std::vector<std::vector<uint8_t>> LevelsFrom(std::vector<uint8_t> pixels, int width, int height, bool mipmaps,
                                             bool premultiplied = false);

}  // namespace engine
