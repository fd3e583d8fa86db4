/*
 * Turns three input axes into clamped steps of two carriages' local positions and a rope's local
 * scale, all within one physics step. Each step starts from the pose left by the one before, so
 * the transforms themselves hold the crane's state. An object is then moved to the rope's end
 * point. Without its required references the crane does nothing.
 */
#include "game/machines/ShipBuildingCrane.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace ws {

// Each lo component must not exceed its hi, as std::clamp is undefined otherwise. Equal limits pin
// a component, so a box left at its zero defaults holds it at 0.
Vector3 ShipBuildingCrane::Clamp(const Vector3& v, const Vector3& lo, const Vector3& hi) {
  return {std::clamp(v.x, lo.x, hi.x), std::clamp(v.y, lo.y, hi.y), std::clamp(v.z, lo.z, hi.z)};
}

void ShipBuildingCrane::Start() {
  if (!RequiredSet(*this)) idle_ = true;
}

void ShipBuildingCrane::FixedUpdate() {
  if (idle_) return;
  const float fdt = Time::fixedDeltaTime();
  body1_input = Input::GetAxis(body1_axis);
  body2_input = Input::GetAxis(body2_axis);
  rope_input = Input::GetAxis(rope_axis);

  direction = body1->TransformVector(cam->forward());
  // At speed 2, input 0.5 and a 0.02 s step, a direction of length 1 moves the carriage 0.02 m. A
  // scaled carriage lengthens or shortens that direction, and with it the step.
  body1->SetLocalPosition(
      Clamp(body1->localPosition() + direction * body1_input * speed * fdt, body1_min, body1_max));
  direction = body2->TransformVector(cam->right());
  body2->SetLocalPosition(
      Clamp(body2->localPosition() + direction * body2_input * speed * fdt, body2_min, body2_max));
  rope->SetLocalScale(
      Clamp(rope->localScale() + rope_direction * rope_input * speed * fdt, rope_min, rope_max));
  // Comes last so that the follower takes the end point as this step's moves left it, not one step
  // behind.
  follower->SetPosition(followpoint->position());
}

void ShipBuildingCrane::Reflect(TypeBuilder<ShipBuildingCrane>& t) {
  t.Field("body1", &ShipBuildingCrane::body1, kRequired);
  t.Field("body2", &ShipBuildingCrane::body2, kRequired);
  t.Field("rope", &ShipBuildingCrane::rope, kRequired);
  t.Field("cam", &ShipBuildingCrane::cam, kRequired);
  t.Field("followpoint", &ShipBuildingCrane::followpoint, kRequired);
  t.Field("follower", &ShipBuildingCrane::follower, kRequired);
  t.Field("body1_min", &ShipBuildingCrane::body1_min);
  t.Field("body1_max", &ShipBuildingCrane::body1_max);
  t.Field("body2_min", &ShipBuildingCrane::body2_min);
  t.Field("body2_max", &ShipBuildingCrane::body2_max);
  t.Field("rope_min", &ShipBuildingCrane::rope_min);
  t.Field("rope_max", &ShipBuildingCrane::rope_max);
  t.Field("direction", &ShipBuildingCrane::direction);
  t.Field("rope_direction", &ShipBuildingCrane::rope_direction);
  t.Field("speed", &ShipBuildingCrane::speed);
  t.Field("body1_input", &ShipBuildingCrane::body1_input);
  t.Field("body2_input", &ShipBuildingCrane::body2_input);
  t.Field("rope_input", &ShipBuildingCrane::rope_input);
  t.Field("body1_axis", &ShipBuildingCrane::body1_axis);
  t.Field("body2_axis", &ShipBuildingCrane::body2_axis);
  t.Field("rope_axis", &ShipBuildingCrane::rope_axis);
}

WORKSITE_COMPONENT(ShipBuildingCrane)

}  // namespace ws
