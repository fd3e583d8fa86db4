// Demo component: turns its object at a steady rate, in game time (so it stops at time
// scale 0). Reverse() turns it the other way and says so in the log.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ws {

class Rotator : public Component {
 public:
  Vector3 degreesPerSecond{0, 90, 0};  // Euler rates about the object's own axes

  void Reverse();

  static void Reflect(TypeBuilder<Rotator>& t);

 private:
  void Update() override;
};

}  // namespace ws
