// The helicopter's flight read-out: every frame it writes the height above the ground
// under the helicopter and the hoist rope's length into a text of the menus' control
// group ("HEIGHT 12.4 m   ROPE 4.5 m"), as a pilot needs to judge a lift. The text
// lives in the main scene and the level in the gameplay scene, so it is found by path
// at start; without it (the gameplay scene on its own) nothing is written.
//
// The height is measured by a ray cast straight down through the body's origin (the
// bottom of the skids) to the first collider on the default ray-cast layers, so the
// hook and its load (on the "Ignore Raycast" layer) are not the ground.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsRope.h"
#include "platform/ui/Text.h"

namespace ws {

class HeliHud : public Component {
 public:
  Ref<Transform> body;          // the helicopter's body
  Ref<PhysicsRope> rope;        // the hoist rope
  std::string text;             // absolute path of the text object
  float heightAboveGround = 0;  // metres, as last shown
  float ropeLength = 0;         // metres, as last shown

  static void Reflect(TypeBuilder<HeliHud>& t);

 private:
  void Start() override;
  void Update() override;

  Ref<Text> text_;
  bool idle_ = false;
};

}  // namespace ws
