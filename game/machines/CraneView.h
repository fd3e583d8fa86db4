// Puts the gameplay camera (the camera on the object tagged "GamePlayCam") at this
// object's world pose when the level starts, so each level frames its own work area
// with the one gameplay camera the game manager switches on.
#pragma once

#include "platform/core/Component.h"

namespace ws {

class CraneView : public Component {
 public:
  static void Reflect(TypeBuilder<CraneView>& t);

 private:
  void Start() override;
};

}  // namespace ws
