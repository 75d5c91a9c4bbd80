/*
 * Converts between Euler angles and quaternions and wraps angles in degrees.
 */
#include "engine/math.h"

#include <cmath>

namespace engine {

// `t` is not clamped; values outside 0 to 1 extrapolate.
Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat EulerToQuat(Vec3 d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

float WrapDegrees(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  if (w < 0) w += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

float DeltaAngle(float a, float b) {
  float d = WrapDegrees(b - a);
  // From 350 to 10 gives 20; from 10 to 350, 340 becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

Vec3 QuatToEuler(Quat q) {
  // R = Ry * Rx * Rz; row/column picks follow from that product.
  q = glm::normalize(q);
  const Mat4 m = glm::mat4_cast(q);
  // glm is column-major: m[col][row].
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same axis, so y takes the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

}  // namespace engine
