// Math vocabulary of the engine: GLM vectors and quaternions under engine names, and
// the angle conventions every component relies on.
//
// Coordinates are left-handed, y up, z forward, metres and degrees. Euler angles are
// applied z, then x, then y (q = qy * qx * qz) and read back normalised to [0, 360)
// per component, so a rotation of -10 degrees reads back as 350.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ws {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// RGBA, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// Angle wrapped to [0, 360).
float Repeat360(float degrees);
// Shortest signed difference target - current, in (-180, 180].
float DeltaAngle(float current, float target);
// Angle read as signed, in (-180, 180]: 350 reads as -10.
float SignedAngle(float degrees);
bool Approximately(float a, float b);
}  // namespace Mathf

// The engine's Euler convention: angles in degrees, applied z, x, y.
Quaternion EulerToQuaternion(const Vector3& eulerDegrees);
// Euler angles of a rotation, each component in [0, 360).
Vector3 QuaternionToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation that turns (0,0,1) to `forward` with `up` as the up hint.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
// Unsigned angle between two vectors, degrees.
float Angle(const Vector3& from, const Vector3& to);
// Signed angle from `from` to `to` around `axis`, degrees in (-180, 180].
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

}  // namespace ws
