// The playtest's eyes: what a child or a parent would see go wrong on the screen, checked every
// frame of a run. An item that the child must still move, or that the hint hand points at, must
// be on screen and not hidden behind scenery; a text must show all its characters inside its
// box; and no item may leap across the screen without a finger on it.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/world.h"
#include "players.h"

namespace playtest {

class Eyes {
 public:
  /// Looks at the frame just drawn; returns what is wrong once a fault has lasted long enough
  /// to be seen (a passing overlap, or an item flying by, is not a fault).
  std::optional<std::string> Look(engine::World& world, const Player& player);

 private:
  void CheckItems(engine::World& world, const Player& player, std::map<std::string, std::string>& seen);
  void CheckTexts(engine::World& world, std::map<std::string, std::string>& seen);
  void CheckLeaps(engine::World& world, const Player& player, std::map<std::string, std::string>& seen);

  std::map<std::string, int> lasting_;  // frames in a row that each fault has been seen
  /// Where a listed item stood in a frame: in the world, and in its parent (0 for none).
  struct Stand {
    engine::Vec3 at;
    uint64_t parent = 0;
    engine::Vec3 local;
  };
  std::map<uint64_t, Stand> last_;          // where each listed item stood in the last frame
  std::map<std::string, float> outside_;    // how far each item off the screen was outside it
  std::map<uint64_t, uint64_t> firstSeen_;  // the frame in which each item was first listed
};

}  // namespace playtest
