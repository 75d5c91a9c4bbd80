// Small rotation helpers shared by the toolbox routines.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace kivro::Animation {

/// Normalised interpolation from `a` toward `b` by `t` (0 to 1), the short way round.
inline engine::Quat Nlerp(engine::Quat a, engine::Quat b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(a * (1 - t) + b * t);
}

/// The angle between two rotations, in degrees (0 to 180).
inline float AngleBetween(engine::Quat a, engine::Quat b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2 * std::acos(d));
}

}  // namespace kivro::Animation
