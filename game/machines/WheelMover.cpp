/*
 * Turns the object a fixed step per frame about its own chosen axes and exposes the settings to
 * reflection.
 */
#include "game/machines/WheelMover.h"

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ws {

void WheelMover::Update() {
  const float angle = turnSpeed * direction;
  if (X) transform().Rotate(Vector3(1, 0, 0), angle, Space::Self);
  // Turns about y as the x turn left it, so the order matters when several axes are set.
  if (Y) transform().Rotate(Vector3(0, 1, 0), angle, Space::Self);
  if (Z) transform().Rotate(Vector3(0, 0, 1), angle, Space::Self);
}

void WheelMover::Reflect(TypeBuilder<WheelMover>& t) {
  t.Field("turnSpeed", &WheelMover::turnSpeed);
  t.Field("X", &WheelMover::X);
  t.Field("Y", &WheelMover::Y);
  t.Field("Z", &WheelMover::Z);
  t.Field("direction", &WheelMover::direction);
}

WORKSITE_COMPONENT(WheelMover)

}  // namespace ws
