// A game's level table: all records of all levels, read one set of `setSize` records per level.
#pragma once

#include <optional>
#include <vector>

#include "engine/object.h"

namespace kivro::Game9 {

/// Records are filled by the scene function; a level asks `GetSet(level)` until it gets none.
/// A game declares its own subclass over its record type (`Behaviour<Sub, TableSprite1<T>>`).
template <class T>
class TableSprite1 : public engine::Behaviour<TableSprite1<T>> {
 public:
  std::vector<T> sets;
  int setSize = 3;

  /// Records index × setSize onwards, `setSize` of them; none past the end. A last set that is
  /// short gives the records it has.
  std::optional<std::vector<T>> GetSet(int index) const { return Slice(index, setSize, false); }

  /// Every record from the start of set `index` (counted with `size` records a set) to the end.
  std::optional<std::vector<T>> GetAllFrom(int index, int size) const { return Slice(index, size, true); }

 private:
  std::optional<std::vector<T>> Slice(int index, int size, bool toEnd) const {
    if (index < 0 || size < 1) return std::nullopt;
    const size_t start = static_cast<size_t>(index) * static_cast<size_t>(size);
    if (start >= sets.size()) return std::nullopt;
    const size_t end = toEnd ? sets.size() : std::min(sets.size(), start + static_cast<size_t>(size));
    return std::vector<T>(sets.begin() + static_cast<std::ptrdiff_t>(start),
                          sets.begin() + static_cast<std::ptrdiff_t>(end));
  }
};

}  // namespace kivro::Game9
