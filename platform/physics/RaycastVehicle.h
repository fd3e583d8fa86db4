// A wheeled vehicle: the Rigidbody on this object rides on suspended wheels that cast
// rays down to the ground. Each wheel listed in `wheels` is an object under the body
// (no collider of its own) whose position at start is its hub at rest; the physics step
// springs the body on the wheels, drives and brakes through tyre friction and steers
// the first `steeredWheels` of them. Every frame (LateUpdate) the wheel objects are
// posed to match: down by the spring travel, turned by the steering about the body's
// up, and spun about their own x by the distance rolled. Forward is the body's +z.
//
// Controls (engineForce, brakeForce, steering) are read every physics step; a driver
// component sets them. The body should not sleep: the component sets its
// sleepThreshold to 0. Wheels stand only on solid colliders (never on triggers), on the
// layers the body collides with.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ws {

class Rigidbody;

class RaycastVehicle final : public Component {
 public:
  std::vector<Ref<Transform>> wheels;  // hubs, under the body
  int steeredWheels = 2;               // the first this many wheels of the list steer
  float wheelRadius = 0.4f;            // metres
  float suspensionRestLength = 0.3f;   // metres of spring above each hub at rest
  float suspensionStiffness = 30;      // spring rate per kg of body
  float suspensionCompression = 2.3f;  // damping while the spring compresses
  float suspensionDamping = 4.4f;      // damping while it extends
  float frictionSlip = 4;              // tyre grip: higher slides less
  float rollInfluence = 0.1f;          // 0 side forces at the ground, 1 at the centre (no roll)

  // ---- Controls, read every physics step ----
  float engineForce = 0;  // newtons over all wheels; negative drives backwards
  float brakeForce = 0;   // newtons per wheel
  float steering = 0;     // degrees of the steered wheels; positive turns right

  // Speed along the body's forward, m/s; negative while rolling backwards.
  float forwardSpeed() const;
  // Wheels whose ray meets the ground now.
  int wheelsOnGround() const;

  static void Reflect(TypeBuilder<RaycastVehicle>& t);

 private:
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool Connect();
  void Disconnect();

  Ref<Rigidbody> body_;
  std::vector<Vector3> hubs_;    // wheel hubs at rest, in the body's frame
  int id_ = -1;                  // the world's vehicle
  const void* world_ = nullptr;  // the world it was made in (a reset makes a new one)
  int chassis_ = -1;             // the body's world object it was made on
};

}  // namespace ws
