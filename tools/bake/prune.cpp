#include "prune.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "error.h"

namespace bake {
namespace {

namespace fs = std::filesystem;

// Only what the baker makes, in the folders it makes them in: nothing else is touched, even if
// the baked folder is set to somewhere shared.
constexpr const char* kFolders[] = {"pictures", "voice", "music", "effects", "video"};
constexpr const char* kExtensions[] = {".webp", ".json", ".ogg", ".ogv"};

fs::path Normal(const fs::path& p) { return fs::weakly_canonical(fs::absolute(p)); }

}  // namespace

std::vector<fs::path> Prune(const fs::path& out, const fs::path& keep) {
  std::ifstream list(keep);
  if (!list) Fail(keep, "cannot read the list of baked files");
  std::set<fs::path> wanted;
  for (std::string line; std::getline(list, line);) {
    if (line.empty()) continue;
    const fs::path item = line;
    if (item.extension() != ".stamp") {
      wanted.insert(Normal(item));
      continue;
    }
    std::ifstream stamp(item);
    if (!stamp) return {};  // a bake has not run yet: nothing is known to be stale
    for (std::string made; std::getline(stamp, made);) {
      if (!made.empty()) wanted.insert(Normal(made));
    }
  }
  std::vector<fs::path> removed;
  for (const char* folder : kFolders) {
    const fs::path root = out / folder;
    if (!fs::is_directory(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      const std::string extension = entry.path().extension().string();
      if (std::find(std::begin(kExtensions), std::end(kExtensions), extension) == std::end(kExtensions)) continue;
      if (wanted.count(Normal(entry.path())) != 0U) continue;
      removed.push_back(entry.path());
    }
  }
  for (const fs::path& p : removed) fs::remove(p);
  return removed;
}

}  // namespace bake
