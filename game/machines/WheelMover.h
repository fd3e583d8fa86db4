// Spins its object (a wheel, a roller drum) every frame by turnSpeed x direction
// degrees about each chosen local axis, in the order x, y, z. The angle is per frame,
// not scaled by the frame time.
#pragma once

#include "platform/core/Component.h"

namespace ws {

class WheelMover : public Component {
 public:
  float turnSpeed = 10;  // degrees per frame
  bool X = false;        // spin about the local x axis
  bool Y = false;        // ... y
  bool Z = false;        // ... z
  float direction = 1;   // multiplier of turnSpeed; -1 reverses

  static void Reflect(TypeBuilder<WheelMover>& t);

 private:
  void Update() override;
};

}  // namespace ws
