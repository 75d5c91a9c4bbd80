// A contact sheet of baked pictures, for looking at them beside the mock-ups.
#pragma once

#include <filesystem>
#include <vector>

#include "image.h"

namespace bake {

/// Lays the WebP files out in rows on a pale ground (so that white rims and shadows show),
/// each at its own size, and writes a PNG.
void WriteSheet(const std::filesystem::path& png, const std::vector<std::filesystem::path>& pictures);

/// A picture as a PNG file, as for the desktop icon.
void WritePng(const std::filesystem::path& png, const Image& image);

}  // namespace bake
