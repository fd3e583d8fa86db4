// Carries a tool over a flat work area with the on-screen stick: the horizontal axis
// moves the object along its parent's x, the vertical axis along its parent's y, at
// `speed` for full deflection, kept inside the rectangle [min, max] of local x and y
// (a painting rig over a wall, say). Local z and the rotation stay as the scene set them.
//
// Callbacks: Update (reads the two axes, writes localPosition; plays `sound` while the
// tool moves and stops it when the tool stands, also against a limit). No events.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ws {

class JoystickMover : public Component {
 public:
  std::string horizontalAxis = "Horizontal";  // along the parent's x
  std::string verticalAxis = "Vertical";      // along the parent's y
  float speed = 1;                            // metres per second at full deflection
  Vector2 min{-1, -1};                        // metres, lowest local x and y
  Vector2 max{1, 1};                          // metres, highest local x and y
  Ref<AudioSource> sound;                     // optional: a looping sound of the tool at work

  static void Reflect(TypeBuilder<JoystickMover>& t);

 private:
  void Update() override;
};

}  // namespace ws
