// A contact sheet of baked pictures, for looking at them beside the mock-ups.
#pragma once

#include <filesystem>
#include <vector>

namespace bake {

/// Lays the WebP files out in rows on a pale ground (so that white rims and shadows show),
/// each at its own size, and writes a PNG.
void WriteSheet(const std::filesystem::path& png, const std::vector<std::filesystem::path>& pictures);

}  // namespace bake
