// The on-screen control layer: the object that holds the joysticks and buttons of the
// control groups. Its enabled flag is the layer's switch: while every layer is
// disabled (or its object inactive), the controls feed nothing (see Input.h).
#pragma once

#include "platform/core/Component.h"

namespace ws {

class TouchControls : public Component {
 public:
  static void Reflect(TypeBuilder<TouchControls>& t);

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace ws
