// A small site buggy (or a walker) driven with two named axes. Every physics step it
// reads `throttleAxis` (+1 gas, -1 brake and then reverse) and `steerAxis` (-1 left, +1
// right): the speed moves toward the demanded one at `acceleration` (at `braking` when
// the demand is slower or the other way), the heading turns by steer × `turnRate`
// scaled by how fast it rolls (a standing buggy does not turn; backwards the steering
// swaps sides, as a car's does), and the buggy moves along its heading. It stays inside
// the world box `areaMin`..`areaMax` (x and z): at the edge it stops.
//
// The object carries a kinematic Rigidbody (added at Start when missing), so trigger
// zones see it. Wheels spin with the distance driven; the engine loop, when given, plays
// while the buggy is driven and rises in pitch with speed.
//
// Callbacks: FixedUpdate (driving), Update (wheels, sound). Never reports to the mission.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ws {

class SiteBuggy : public Component {
 public:
  std::string throttleAxis = "Vertical";  // +1 forward, -1 brake / reverse
  std::string steerAxis = "Horizontal";   // -1 left, +1 right
  float maxSpeed = 6;                     // m/s forward at full throttle
  float reverseSpeed = 2.5f;              // m/s backward at full reverse
  float acceleration = 4;                 // m/s² toward a faster demanded speed
  float braking = 8;                      // m/s² toward a slower one (no throttle, brake)
  float turnRate = 60;                    // degrees per second at full steer once rolling
  float fullTurnSpeed = 2;                // m/s from which the full turn rate applies
  Vector3 areaMin{-20, 0, -20};           // world box the buggy stays in (x and z)
  Vector3 areaMax{20, 0, 20};
  std::vector<Ref<Transform>> wheels;  // spun about their local x
  float wheelRadius = 0.35f;           // metres
  Ref<AudioSource> engine;             // optional engine loop

  // Signed speed along the heading, m/s.
  float speed() const { return speed_; }

  static void Reflect(TypeBuilder<SiteBuggy>& t);

 private:
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  float speed_ = 0;
  float rolled_ = 0;  // metres driven since the last frame, for the wheels
};

}  // namespace ws
