// Removing baked files whose source is gone, so that a deleted picture or word is missed at
// once instead of lingering in the baked folder.
#pragma once

#include <filesystem>
#include <vector>

namespace bake {

/// `keep` lists what the build makes now: bake stamps (whose lines name the files a bake wrote)
/// and plain copied files. Removes the other baked files (by kind of file, in the baked
/// folders only) below `out` and returns them.
std::vector<std::filesystem::path> Prune(const std::filesystem::path& out, const std::filesystem::path& keep);

}  // namespace bake
