#include "game/machines/VehicleDrive.h"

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
// Below this speed (m/s) the brake pedal counts as a wish to back up.
constexpr float kStopped = 0.4f;
// Back onto a lane: degrees of heading per metre off it, and at most.
constexpr float kLaneDegreesPerMetre = 12;
constexpr float kLaneMaxDegrees = 15;
}  // namespace

void VehicleDrive::Start() {
  if (!RequiredSet(*this)) {
    idle_ = true;
    return;
  }
  startPosition_ = vehicle->transform().position();
  startRotation_ = vehicle->transform().rotation();
  if (steeringPivot) pivotRest_ = steeringPivot->localRotation();
  // Which way steering turns the body depends on whether the steered wheels lead.
  float steered = 0, others = 0;
  int nSteered = 0, nOthers = 0;
  for (size_t i = 0; i < vehicle->wheels.size(); ++i) {
    if (!vehicle->wheels[i]) continue;
    const float z = vehicle->transform().InverseTransformPoint(vehicle->wheels[i]->position()).z;
    if (static_cast<int>(i) < vehicle->steeredWheels) {
      steered += z;
      ++nSteered;
    } else {
      others += z;
      ++nOthers;
    }
  }
  if (nSteered > 0 && nOthers > 0 && steered / nSteered < others / nOthers) steerSide_ = -1;
}

bool VehicleDrive::Driven() const { return !activeWith || activeWith->activeInHierarchy(); }

void VehicleDrive::FixedUpdate() {
  if (idle_ || !vehicle) return;
  RaycastVehicle& v = *vehicle;
  KeepInWorld();
  if (!Driven()) {
    steer_ = throttle_ = 0;
    holding_ = false;
    v.engineForce = 0;
    v.brakeForce = brakeForce;
    return;
  }
  steer_ = std::clamp(Input::GetAxis(steerAxis), -1.0f, 1.0f);
  throttle_ = std::clamp(Input::GetAxis(throttleAxis), -1.0f, 1.0f);
  const float speed = v.forwardSpeed();
  float engine = 0, brake = rollingBrake;
  if (throttle_ > 0 && speed < -kStopped) {
    brake = brakeForce * throttle_;
  } else if (throttle_ > 0) {
    brake = 0;
    if (speed < topSpeed) engine = motorForce * throttle_;
  } else if (throttle_ < 0 && speed > kStopped) {
    brake = brakeForce * -throttle_;
  } else if (throttle_ < 0) {
    brake = 0;  // reverse gear, at half the force
    if (speed > -reverseSpeed) engine = motorForce * 0.5f * throttle_;
  }
  v.engineForce = engine;
  v.brakeForce = brake;
  const float target = Steering(speed);
  const float turn = steerRate * Time::fixedDeltaTime();
  v.steering = std::clamp(target, v.steering - turn, v.steering + turn);
}

// The steering demand, degrees of the steered wheels: the driver's (trailing steered
// wheels turn the other way, so RIGHT still turns the body right when driving forwards),
// or with the wheel centred and keepHeading set, what brings the body back to the
// heading it had when the wheel was let go.
float VehicleDrive::Steering(float speed) {
  if (steer_ != 0 || keepHeading <= 0) {
    holding_ = false;
    return steer_ * maxSteer * steerSide_;  // RIGHT turns right, whichever wheels steer
  }
  const float yaw = vehicle->transform().eulerAngles().y;
  if (!holding_) {
    holding_ = true;
    heldYaw_ = headingStep > 0 ? std::round(yaw / headingStep) * headingStep : yaw;
  }
  float drift = std::remainder(heldYaw_ - yaw, 360.0f);  // positive: turn right
  const float direction = speed < 0 ? -1.0f : 1.0f;
  if (headingStep > 0 && laneStep > 0) {
    // Off the lane to the left, aim a little right of the heading (left when backing).
    const float a = heldYaw_ * 0.0174532925f;
    const Vector3 p = vehicle->transform().position();
    const float lateral = p.x * std::cos(a) - p.z * std::sin(a);
    const float off = std::round(lateral / laneStep) * laneStep - lateral;
    drift += direction * std::clamp(off * kLaneDegreesPerMetre, -kLaneMaxDegrees, kLaneMaxDegrees);
  }
  const float way = direction * steerSide_;
  return std::clamp(keepHeading * drift * way, -maxSteer, maxSteer);
}

// The body is held inside the world's box; a fall through the ground puts it back.
void VehicleDrive::KeepInWorld() {
  Transform& t = vehicle->transform();
  Rigidbody* rb = vehicle->GetComponent<Rigidbody>();
  const Vector3 p = t.position();
  if (p.y < worldMin.y) {
    t.SetPositionAndRotation(startPosition_, startRotation_);
    if (rb) {
      rb->SetVelocity({0, 0, 0});
      rb->SetAngularVelocity({0, 0, 0});
    }
    return;
  }
  const Vector3 inside(std::clamp(p.x, worldMin.x, worldMax.x), p.y,
                       std::clamp(p.z, worldMin.z, worldMax.z));
  if (inside == p) return;
  t.SetPosition(inside);
  if (!rb) return;
  Vector3 vel = rb->velocity();
  if ((p.x < worldMin.x && vel.x < 0) || (p.x > worldMax.x && vel.x > 0)) vel.x = 0;
  if ((p.z < worldMin.z && vel.z < 0) || (p.z > worldMax.z && vel.z > 0)) vel.z = 0;
  rb->SetVelocity(vel);
}

void VehicleDrive::Update() {
  if (idle_ || !vehicle) return;
  const float speed = vehicle->forwardSpeed();
  for (const Ref<WheelMover>& roller : rollers) {
    if (!roller) continue;
    roller->turnSpeed = std::abs(speed) * Time::deltaTime() / rollerRadius * 57.2957795f;
    roller->direction = speed < 0 ? -1.0f : 1.0f;
  }
  if (steeringPivot)
    steeringPivot->SetLocalRotation(pivotRest_ * AngleAxis(vehicle->steering, {0, 1, 0}));
  if (!engineSound) return;
  AudioSource& s = *engineSound;
  const bool on = Driven() && Time::timeScale() > 0;
  if (on && !s.isPlaying()) s.Play();
  if (!on && s.isPlaying()) s.Stop();
  const float share = std::min(1.0f, std::abs(speed) / std::max(0.1f, topSpeed));
  s.pitch = idlePitch + (topPitch - idlePitch) * share;
}

void VehicleDrive::Reflect(TypeBuilder<VehicleDrive>& t) {
  t.Field("vehicle", &VehicleDrive::vehicle, kRequired);
  t.Field("activeWith", &VehicleDrive::activeWith);
  t.Field("steerAxis", &VehicleDrive::steerAxis);
  t.Field("throttleAxis", &VehicleDrive::throttleAxis);
  t.Field("motorForce", &VehicleDrive::motorForce);
  t.Field("brakeForce", &VehicleDrive::brakeForce);
  t.Field("rollingBrake", &VehicleDrive::rollingBrake);
  t.Field("topSpeed", &VehicleDrive::topSpeed);
  t.Field("reverseSpeed", &VehicleDrive::reverseSpeed);
  t.Field("maxSteer", &VehicleDrive::maxSteer);
  t.Field("steerRate", &VehicleDrive::steerRate);
  t.Field("keepHeading", &VehicleDrive::keepHeading);
  t.Field("headingStep", &VehicleDrive::headingStep);
  t.Field("laneStep", &VehicleDrive::laneStep);
  t.Field("engineSound", &VehicleDrive::engineSound);
  t.Field("idlePitch", &VehicleDrive::idlePitch);
  t.Field("topPitch", &VehicleDrive::topPitch);
  t.Field("rollers", &VehicleDrive::rollers);
  t.Field("rollerRadius", &VehicleDrive::rollerRadius);
  t.Field("steeringPivot", &VehicleDrive::steeringPivot);
  t.Field("worldMin", &VehicleDrive::worldMin);
  t.Field("worldMax", &VehicleDrive::worldMax);
}

WORKSITE_COMPONENT(VehicleDrive)

}  // namespace ws
