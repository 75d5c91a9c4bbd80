// Vector and rotation types used throughout: glm, with the engine's Euler convention.
#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA, not premultiplied; the renderer premultiplies.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
  }
  bool operator==(const Color&) const = default;
};
Color Lerp(const Color& a, const Color& b, float t);
/// Each channel of `a` times that of `b`: a tint over a tint.
inline Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// The z of the cross product of `a` and `b` as vectors in the plane: the signed area of the
/// parallelogram they span, positive when `b` turns anticlockwise from `a`.
inline float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

/// Degrees in, rotation out; applied about z first, then x, then y.
Quat EulerToQuat(Vec3 degrees);
/// The inverse of EulerToQuat, each angle reported in [0, 360).
Vec3 QuatToEuler(Quat q);
/// Angle in [0, 360).
float WrapDegrees(float degrees);
/// Shortest signed difference b - a, in (-180, 180].
float DeltaAngle(float a, float b);

}  // namespace engine
