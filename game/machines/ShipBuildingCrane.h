// Gantry crane of a dry dock: two carriages that slide relative to a camera and a rope
// that is a scaled object with the load-carrier hanging at its end.
//
// Every physics step (FixedUpdate) it reads three named axes and moves, in this order:
// `body1` along the camera's forward direction, `body2` along the camera's right, and
// the rope's local scale along `rope_direction`, each at `speed` per second at full
// input and clamped per component to its box (`Clamp`); then it puts `follower` at
// `followpoint`. A camera direction is taken as a vector in the carriage's own frame
// and turned into world space through the carriage's rotation and scale (not its
// position), and the result moves the carriage's local position. So a carriage's own
// frame decides which way an input drives it, and turning the camera turns the drive.
//
// Keeps no state beyond the poses. Never reports to the mission.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ws {

class ShipBuildingCrane : public Component {
 public:
  Ref<Transform> body1;        // first carriage (the portal), driven along camera forward
  Ref<Transform> body2;        // second carriage (the crab), driven along camera right
  Ref<Transform> rope;         // local scale is the rope's length
  Ref<Transform> cam;          // camera whose directions steer the carriages
  Ref<Transform> followpoint;  // the rope's end
  Ref<Transform> follower;     // hangs from the rope, kept at followpoint
  Vector3 body1_min{0, 0, 0};  // box of body1's local position, metres
  Vector3 body1_max{0, 0, 0};
  Vector3 body2_min{0, 0, 0};  // box of body2's local position, metres
  Vector3 body2_max{0, 0, 0};
  Vector3 rope_min{0, 0, 0};  // box of the rope's local scale
  Vector3 rope_max{0, 0, 0};
  Vector3 direction{0, 0, 0};       // travel direction of the last step (body2's after a step)
  Vector3 rope_direction{0, 0, 0};  // how the rope's scale grows at full input
  float speed = 0;                  // per second at full input, carriages and rope alike
  float body1_input = 0;            // axis values read this step, -1..1
  float body2_input = 0;
  float rope_input = 0;
  std::string body1_axis;  // names of the three axes
  std::string body2_axis;
  std::string rope_axis;

  // Each component of v clamped to [lo, hi] of that component.
  static Vector3 Clamp(const Vector3& v, const Vector3& lo, const Vector3& hi);

  static void Reflect(TypeBuilder<ShipBuildingCrane>& t);

 private:
  void Start() override;
  void FixedUpdate() override;

  bool idle_ = false;  // a required reference is empty
};

}  // namespace ws
