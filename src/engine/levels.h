// How straight pixels become the device's premultiplied levels, shared by the render system and the
// loading threads; not for use outside the engine.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// As MakeLevels, but premultiplies `straight` where it lies and makes it the first level, so that
/// a large picture is never held twice at full size. Safe on any thread.
std::vector<std::vector<uint8_t>> LevelsFrom(std::vector<uint8_t> straight, int width, int height, bool mipmaps);

}  // namespace engine
