// Draws a physics rope as a line through its simulated points, every frame (the rope
// itself has no look of its own).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsRope.h"

namespace ws {

class RopeLine : public Component {
 public:
  Ref<PhysicsRope> rope;              // default: the rope on this object
  Color color{0.12f, 0.12f, 0.13f, 1};
  float width = 0.06f;                // metres

  static void Reflect(TypeBuilder<RopeLine>& t);

 private:
  void LateUpdate() override;
};

}  // namespace ws
