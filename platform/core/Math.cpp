/*
 * Scalar helpers, angle wrapping, and conversions between Euler angles, quaternions and
 * directions, all without stored state. Repeat360 is the base of the angle code: DeltaAngle, the
 * one-argument SignedAngle and QuaternionToEuler wrap through it. EulerToQuaternion fixes the
 * order of the turns and QuaternionToEuler reads its angles from matrix entries that hold for that
 * order alone, so the two must change together.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>

namespace ws {

namespace Mathf {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0, 1); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target once it is within reach stops overshoot: from 9 towards 10 with maxDelta
  // 3 gives 10, not 12.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r = 0;  // fmod of a tiny negative can round up to 360
  return r;
}
float DeltaAngle(float current, float target) {
  float d = Repeat360(target - current);
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
  return d > 180.0f ? d - 360.0f : d;
}
float SignedAngle(float degrees) {
  float r = Repeat360(degrees);
  return r > 180.0f ? r - 360.0f : r;
}
bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace Mathf

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return Quaternion(1, 0, 0, 0);
  return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / len);
}

Quaternion EulerToQuaternion(const Vector3& e) {
  Quaternion qx = AngleAxis(e.x, {1, 0, 0});
  Quaternion qy = AngleAxis(e.y, {0, 1, 0});
  Quaternion qz = AngleAxis(e.z, {0, 0, 1});
  return qy * qx * qz;
}

Vector3 QuaternionToEuler(const Quaternion& qIn) {
  // R = Ry * Rx * Rz; with m[col][row]: R12 = -sin x, R02/R22 give y, R10/R11 give z.
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  auto R = [&](int r, int c) { return m[c][r]; };
  // Rounding can leave the sine slightly outside [-1, 1], where asin gives NaN.
  float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {  // gimbal lock: put the whole turn about the vertical into y
    // With z taken as 0 the first column is (cos y, 0, -sin y), which still gives y when cos x is
    // near 0 and the entries used above vanish.
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0;
  }
  return {Mathf::Repeat360(x * Mathf::Rad2Deg), Mathf::Repeat360(y * Mathf::Rad2Deg),
          Mathf::Repeat360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  float len = glm::length(forward);
  if (len < 1e-9f) return Quaternion(1, 0, 0, 0);
  Vector3 f = forward / len;
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);  // up parallel to forward
  r = glm::normalize(r);
  // f and r are perpendicular unit vectors, so u needs no normalising.
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Vector3& from, const Vector3& to) {
  float d = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (d < 1e-15f) return 0;
  return std::acos(std::clamp(glm::dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float a = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

}  // namespace ws
