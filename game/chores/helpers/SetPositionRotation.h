// Moves `target` to the marker `pos` over `time` when Set() is called: its world
// position (with y_change only its world x and z, leaving the height alone) and/or its
// world rotation, each tweened.
//
// Callbacks: Start (checks the references). Writes target's transform through tweens.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ws {

class SetPositionRotation : public Component {
 public:
  bool setPos = false;    // move target to the marker
  bool setRot = false;    // turn target to the marker's rotation
  bool y_change = false;  // the move leaves target's height alone (x and z only)
  float time = 1;         // seconds of each tween
  Ref<Transform> target;  // the object moved
  Ref<Transform> pos;     // the marker

  void Set();

  static void Reflect(TypeBuilder<SetPositionRotation>& t);

 private:
  void Start() override;
  bool idle_ = false;  // a required reference is empty
};

}  // namespace ws
