// Drives a RaycastVehicle from the steering and throttle axes (the Driving control
// group's wheel buttons and pedals, and the keys bound to those axes). Every physics
// step (FixedUpdate), while `activeWith` is active (or always, without it):
//   - throttle forward accelerates up to topSpeed; while rolling backwards it brakes;
//   - throttle back (the brake pedal) brakes while rolling forwards and, once nearly
//     stopped, engages reverse up to reverseSpeed;
//   - no throttle lets the vehicle roll out slowly (engine braking);
//   - the steered wheels turn towards steer x maxSteer at steerRate (the other way for
//     trailing steered wheels, so RIGHT turns right driving forwards); with keepHeading
//     set, a centred wheel holds the heading the vehicle had when it was let go
//     (forwards and backwards, front- or rear-steered), as an operator walking behind
//     a jack keeps it straight; with headingStep the held heading is the nearest
//     multiple of it, which squares a jack up with the aisles, and with laneStep too it
//     steers back onto the nearest lane (lines laneStep metres apart along that heading),
//     as a guided truck follows the wire in its aisle.
// Otherwise the vehicle stands parked with its brakes on. Every frame the engine sound
// (optional) plays while driven, its pitch rising with speed from idlePitch to
// topPitch; the `rollers` (drums spun by their own WheelMover) turn by the distance
// rolled that frame, and `steeringPivot` (an articulated front frame, a tiller) turns
// about its local y with the steered wheels. The body never leaves the world: it is held inside the
// box worldMin.. worldMax (x and z), and put back at its start pose if it falls below worldMin.y.
#pragma once

#include <string>
#include <vector>

#include "game/machines/WheelMover.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/RaycastVehicle.h"

namespace ws {

class VehicleDrive : public Component {
 public:
  Ref<RaycastVehicle> vehicle;            // the wheels it drives; required
  Ref<GameObject> activeWith;             // drives only while this is active; empty: always
  std::string steerAxis = "Horizontal";   // -1 left .. +1 right
  std::string throttleAxis = "Vertical";  // +1 accelerate, -1 brake / reverse
  float motorForce = 8000;                // newtons at full throttle
  float brakeForce = 400;                 // newtons per wheel at full brake
  float rollingBrake = 30;                // newtons per wheel with no throttle
  float topSpeed = 8;                     // m/s forwards
  float reverseSpeed = 2.5f;              // m/s backwards
  float maxSteer = 30;                    // degrees at full lock
  float steerRate = 90;                   // degrees per second the wheels turn
  float keepHeading = 0;                  // steering degrees per degree of drift; 0: off
  float headingStep = 0;                  // degrees; the held heading snaps to it; 0: none
  float laneStep = 0;                     // metres between lanes (with headingStep); 0: none
  Ref<AudioSource> engineSound;           // looping engine clip; optional
  float idlePitch = 0.7f;
  float topPitch = 1.5f;
  std::vector<Ref<WheelMover>> rollers;  // drums whose spin follows the roll
  float rollerRadius = 0.6f;             // metres
  Ref<Transform> steeringPivot;          // turns with the steering; optional
  Vector3 worldMin{-100, -20, -100};     // metres: the box the vehicle stays in
  Vector3 worldMax{100, 100, 100};

  // Read this step: the driver's demands.
  float steer() const { return steer_; }
  float throttle() const { return throttle_; }

  static void Reflect(TypeBuilder<VehicleDrive>& t);

 private:
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  bool Driven() const;
  float Steering(float speed);
  void KeepInWorld();

  bool idle_ = false;  // a required reference is empty
  float steer_ = 0;
  float throttle_ = 0;
  Vector3 startPosition_{0};
  Quaternion startRotation_{1, 0, 0, 0};
  Quaternion pivotRest_{1, 0, 0, 0};  // steeringPivot's local rotation when straight
  float steerSide_ = 1;   // +1: the steered wheels lead (front steering), -1: they trail
  bool holding_ = false;  // the wheel is centred and the heading is held
  float heldYaw_ = 0;     // degrees
};

}  // namespace ws
