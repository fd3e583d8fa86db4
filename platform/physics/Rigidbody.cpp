/*
 * Passes forces, velocities and sleep requests for a game object on to its counterpart in the
 * physics world. The component holds only settings and its registration; velocity and pose live in
 * the world, so the methods first ask PhysicsScene to Realize the body and get its id. While there
 * is no such object the id is kNone: changes are then dropped, velocities read as zero and the
 * pose comes from the transform. Enabling registers the body with the scene, and disabling or
 * destroying it takes it out.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsScene.h"

namespace ws {

namespace {
// Fetched anew for each call, because a reset replaces the world and a kept reference would
// dangle.
bullet::World& World() { return PhysicsScene::Get().world(); }
}  // namespace

// A body disabled before it is destroyed reaches Remove twice, so Remove has to accept one that is
// already out.
Rigidbody::~Rigidbody() { PhysicsScene::Get().Remove(*this); }
void Rigidbody::OnEnable() { PhysicsScene::Get().Add(*this); }
void Rigidbody::OnDisable() { PhysicsScene::Get().Remove(*this); }

Vector3 Rigidbody::velocity() const {
  // Realize takes a mutable body, hence the cast: even a plain read may have to create the world
  // object first.
  auto id = PhysicsScene::Get().Realize(const_cast<Rigidbody&>(*this));
  return id == bullet::kNone ? Vector3(0) : World().linearVelocity(id);
}

void Rigidbody::SetVelocity(const Vector3& v) {
  auto id = PhysicsScene::Get().Realize(*this);
  if (id != bullet::kNone) World().SetLinearVelocity(id, v);
}

Vector3 Rigidbody::angularVelocity() const {
  auto id = PhysicsScene::Get().Realize(const_cast<Rigidbody&>(*this));
  return id == bullet::kNone ? Vector3(0) : World().angularVelocity(id);
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  auto id = PhysicsScene::Get().Realize(*this);
  if (id != bullet::kNone) World().SetAngularVelocity(id, w);
}

Vector3 Rigidbody::position() const {
  auto id = PhysicsScene::Get().Realize(const_cast<Rigidbody&>(*this));
  return id == bullet::kNone ? transform().position() : World().GetPose(id).position;
}

Quaternion Rigidbody::rotation() const {
  auto id = PhysicsScene::Get().Realize(const_cast<Rigidbody&>(*this));
  return id == bullet::kNone ? transform().rotation() : World().GetPose(id).rotation;
}

void Rigidbody::MovePosition(const Vector3& p) {
  PhysicsScene::Get().MoveBody(*this, p, rotation());
}
void Rigidbody::MoveRotation(const Quaternion& q) {
  PhysicsScene::Get().MoveBody(*this, position(), q);
}

// The world takes only forces and impulses, so the modes that ignore mass are multiplied by it and
// the solver's division cancels out. With a mass of 2, an Acceleration of 3 becomes a force of 6,
// and a VelocityChange of 3 an impulse of 6. The last argument picks impulse (true) or force
// (false). Kinematic bodies ignore the call.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  auto id = PhysicsScene::Get().Realize(*this);
  if (id == bullet::kNone || isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      World().AddForce(id, force, false);
      break;
    case ForceMode::Acceleration:
      World().AddForce(id, force * mass, false);
      break;
    case ForceMode::Impulse:
      World().AddForce(id, force, true);
      break;
    case ForceMode::VelocityChange:
      World().AddForce(id, force * mass, true);
      break;
  }
}

// Turns the vector from body axes to world axes with the current rotation; AddForce then applies
// its own checks and mode handling.
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  auto id = PhysicsScene::Get().Realize(*this);
  if (id == bullet::kNone || isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      World().AddTorque(id, torque, false);
      break;
    case ForceMode::Impulse:
      World().AddTorque(id, torque, true);
      break;
    // These two ignore the inertia: they change the angular velocity directly.
    case ForceMode::Acceleration:
      // One step's worth of the acceleration is added right away: 10 rad/s² at a 0.02 s step adds
      // 0.2 rad/s. It must therefore be called once per physics step to act as a steady
      // acceleration.
      World().SetAngularVelocity(id, World().angularVelocity(id) + torque * Time::fixedDeltaTime());
      break;
    case ForceMode::VelocityChange:
      World().SetAngularVelocity(id, World().angularVelocity(id) + torque);
      break;
  }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
  auto id = PhysicsScene::Get().Realize(*this);
  if (id == bullet::kNone || isKinematic) return;
  // The four modes split into two independent choices: impulse or force, and scaled by mass or
  // not. VelocityChange is both an impulse and scaled, Force is neither.
  const bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  const float scale =
      mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? mass : 1;
  World().AddForceAtPoint(id, force * scale, worldPoint, impulse);
}

bool Rigidbody::IsSleeping() const {
  auto id = PhysicsScene::Get().Realize(const_cast<Rigidbody&>(*this));
  // A body without a world object counts as asleep, since nothing simulates it.
  return id == bullet::kNone || !World().IsAwake(id);
}

void Rigidbody::WakeUp() {
  auto id = PhysicsScene::Get().Realize(*this);
  if (id != bullet::kNone) World().WakeUp(id);
}

void Rigidbody::Sleep() {
  auto id = PhysicsScene::Get().Realize(*this);
  if (id != bullet::kNone) World().Sleep(id);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Field("useGravity", &Rigidbody::useGravity);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("interpolation", &Rigidbody::interpolation);
  t.Field("constraints", &Rigidbody::constraints);
  t.Field("sleepThreshold", &Rigidbody::sleepThreshold);
  // Velocities go through the accessors because their values live in the physics world, and they
  // are left out of saved data as state of the running simulation.
  t.Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity, kNotSerialized);
  t.Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity,
             kNotSerialized);
  t.Op("WakeUp", &Rigidbody::WakeUp);
  t.Op("Sleep", &Rigidbody::Sleep);
}

WORKSITE_COMPONENT(Rigidbody)

}  // namespace ws
