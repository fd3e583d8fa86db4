// A rigid body: the physics world moves its object. Dynamic bodies fall, collide and
// take forces; kinematic bodies are moved by code (their transform, or MovePosition)
// and push dynamic ones. Colliders on the object and on children without a body of
// their own make up its shape.
//
// The transform is written after every physics step. Writing the transform from code
// or a tween moves the body there (a teleport; velocities are kept). Removing the
// component leaves the object where it is; adding one again starts from that pose.
// The settings below may change at any time and apply from the next step.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace ws {

class PhysicsScene;

enum class ForceMode {
  Force,          // newtons, applied over the next step (mass matters)
  Acceleration,   // m/s², over the next step (mass ignored)
  Impulse,        // N·s, at once
  VelocityChange  // m/s, at once (mass ignored)
};

enum class RigidbodyInterpolation { None, Interpolate };

// Freezes motion along or rotation about world axes; flags combine.
enum RigidbodyConstraints : int {
  FreezeNone = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

class Rigidbody final : public Component {
 public:
  float mass = 1;             // kg
  float drag = 0;             // linear damping, per second
  float angularDrag = 0.05f;  // angular damping, per second
  bool useGravity = true;
  bool isKinematic = false;
  // Interpolate: the object is drawn blended between the poses of the last two steps by
  // the part of a step that has passed since (smooth motion when frames and physics
  // steps do not line up). Only drawing sees the blend: FixedUpdate, Update and
  // LateUpdate read the physics pose from the transform.
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  int constraints = FreezeNone;  // RigidbodyConstraints flags
  // Above 0 the body may fall asleep once it rests (it wakes when touched or moved);
  // 0 keeps it simulated every step.
  float sleepThreshold = 0.005f;

  // ---- State ----
  Vector3 velocity() const;  // m/s
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vector3& w);
  // Pose of the body as of the last physics step.
  Vector3 position() const;
  Quaternion rotation() const;
  // Kinematic bodies: move there during the next step, pushing what they meet.
  // Dynamic bodies: the same as a teleport.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  // ---- Forces ----
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);  // body axes
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);        // world axes
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  ~Rigidbody() override;
  static void Reflect(TypeBuilder<Rigidbody>& t);

 private:
  friend class PhysicsScene;
  void OnEnable() override;
  void OnDisable() override;
  int slot_ = -1;  // index in PhysicsScene while registered
};

}  // namespace ws

WORKSITE_ENUM(ws::ForceMode, Force, Acceleration, Impulse, VelocityChange)
WORKSITE_ENUM(ws::RigidbodyInterpolation, None, Interpolate)
