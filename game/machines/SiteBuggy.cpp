/*
 * Drives a buggy by writing its transform directly, with speed and heading worked out from two
 * axes in each physics step. Those steps also add up the distance covered, which the frame update
 * turns into wheel spin and then clears, so frames and physics steps need not match one to one.
 * The engine sound follows the same speed.
 */
#include "game/machines/SiteBuggy.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace ws {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;

float Toward(float from, float to, float step) {
  return from < to ? std::min(from + step, to) : std::max(from - step, to);
}
}  // namespace

void SiteBuggy::Start() {
  // Trigger zones report only bodies: a kinematic one, moved through the transform.
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) rb = gameObject().AddComponent<Rigidbody>();
  rb->isKinematic = true;
}

void SiteBuggy::FixedUpdate() {
  const float dt = Time::deltaTime();
  const float throttle = std::clamp(Input::GetAxis(throttleAxis), -1.0f, 1.0f);
  const float steer = std::clamp(Input::GetAxis(steerAxis), -1.0f, 1.0f);

  const float demand = throttle >= 0 ? throttle * maxSpeed : throttle * reverseSpeed;
  // Speeding up in the direction of travel uses the engine; anything else the brakes.
  const bool faster = std::fabs(demand) > std::fabs(speed_) && demand * speed_ >= 0;
  speed_ = Toward(speed_, demand, (faster ? acceleration : braking) * dt);

  Transform& t = transform();
  // Keeps the sign of the speed: with fullTurnSpeed 2, rolling back at 1 m/s gives -0.5, half the
  // turn rate to the other side.
  const float rolling = std::clamp(speed_ / fullTurnSpeed, -1.0f, 1.0f);
  const float yaw = t.eulerAngles().y + steer * turnRate * rolling * dt;
  const float rad = yaw / kDegreesPerRadian;
  // Yaw 0 heads along +z and yaw 90 along +x.
  Vector3 at = t.position() + Vector3(std::sin(rad), 0, std::cos(rad)) * (speed_ * dt);
  const Vector3 clamped{std::clamp(at.x, areaMin.x, areaMax.x), at.y,
                        std::clamp(at.z, areaMin.z, areaMax.z)};
  if (clamped != at) speed_ = 0;  // against the edge of the world
  // Measured after clamping, so distance cut off by the edge does not spin the wheels.
  rolled_ += glm::length(clamped - t.position()) * (speed_ < 0 ? -1.0f : 1.0f);

  // A kinematic body follows its transform.
  t.SetPositionAndRotation(clamped, EulerToQuaternion({0, yaw, 0}));
}

void SiteBuggy::Update() {
  if (rolled_ != 0 && wheelRadius > 0) {
    // Distance over radius is the angle in radians: 0.7 m on a 0.35 m wheel is 2 radians, about
    // 115 degrees.
    const float degrees = rolled_ / wheelRadius * kDegreesPerRadian;
    for (const Ref<Transform>& w : wheels)
      if (w) w->Rotate(Vector3(1, 0, 0), degrees, Space::Self);
    rolled_ = 0;
  }
  if (!engine) return;
  const bool driven = speed_ != 0;
  if (driven && !engine->isPlaying()) engine->Play();
  if (!driven && engine->isPlaying()) engine->Stop();
  // Runs from 0.8 at rest to 1.4 at maxSpeed; half speed gives 1.1.
  engine->pitch = 0.8f + 0.6f * std::min(1.0f, std::fabs(speed_) / maxSpeed);
}

void SiteBuggy::Reflect(TypeBuilder<SiteBuggy>& t) {
  t.Field("throttleAxis", &SiteBuggy::throttleAxis);
  t.Field("steerAxis", &SiteBuggy::steerAxis);
  t.Field("maxSpeed", &SiteBuggy::maxSpeed);
  t.Field("reverseSpeed", &SiteBuggy::reverseSpeed);
  t.Field("acceleration", &SiteBuggy::acceleration);
  t.Field("braking", &SiteBuggy::braking);
  t.Field("turnRate", &SiteBuggy::turnRate);
  t.Field("fullTurnSpeed", &SiteBuggy::fullTurnSpeed);
  t.Field("areaMin", &SiteBuggy::areaMin);
  t.Field("areaMax", &SiteBuggy::areaMax);
  t.Field("wheels", &SiteBuggy::wheels);
  t.Field("wheelRadius", &SiteBuggy::wheelRadius);
  t.Field("engine", &SiteBuggy::engine);
}

WORKSITE_COMPONENT(SiteBuggy)

}  // namespace ws
