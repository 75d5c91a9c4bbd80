// The box that a scene object and its children cover on the screen, for tests of where things are drawn.
#pragma once

#include <algorithm>
#include <ostream>

#include "engine/object.h"
#include "engine/render.h"

/// The box in x-y around everything drawn at and below an object, in world units.
struct DrawnBox {
  engine::Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
  bool Empty() const { return min.x > max.x; }
  float Height() const { return max.y - min.y; }
  bool Overlaps(const DrawnBox& o) const {
    return !Empty() && !o.Empty() && min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  bool Inside(engine::Vec2 half) const {
    return min.x >= -half.x && max.x <= half.x && min.y >= -half.y && max.y <= half.y;
  }
  friend std::ostream& operator<<(std::ostream& out, const DrawnBox& b) {
    return out << "(" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y << ")";
  }
  static DrawnBox Of(const engine::Object& root) {
    DrawnBox box;
    for (const auto* r : root.GetAllInChildren<engine::Renderer>()) {
      engine::Vec2 lo, hi;
      if (!r->Bounds(lo, hi)) continue;
      box.min = glm::min(box.min, lo);
      box.max = glm::max(box.max, hi);
    }
    return box;
  }
};
