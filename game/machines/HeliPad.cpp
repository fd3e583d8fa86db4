/*
 * Takes the helicopter body's offset from the pad every physics step, first for the take-off
 * report and then, only while armed, for the landing timer.
 */
#include "game/machines/HeliPad.h"

#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ws {

void HeliPad::Start() {
  if (!RequiredSet(*this)) idle_ = true;
}

void HeliPad::ArmLanding() {
  armed_ = true;
  standing_ = 0;
}

void HeliPad::FixedUpdate() {
  if (idle_ || !heli || !heli->HelicopterModel) return;
  const Vector3 at = heli->HelicopterModel->position() - transform().position();
  if (!tookOff_ && at.y >= takeOffHeight) {
    tookOff_ = true;
    onTakeOff.Invoke();
  }
  if (!armed_) return;
  const bool onPad = heli->IsOnGround && at.x * at.x + at.z * at.z <= radius * radius;
  // One step off the pad or off the ground restarts the count from 0.
  standing_ = onPad ? standing_ + Time::fixedDeltaTime() : 0;
  if (standing_ >= settle) {
    // Disarmed before the event, so a listener that calls ArmLanding() again keeps its new arming.
    armed_ = false;
    onLanded.Invoke();
  }
}

void HeliPad::Reflect(TypeBuilder<HeliPad>& t) {
  t.Field("heli", &HeliPad::heli, kRequired);
  t.Field("radius", &HeliPad::radius);
  t.Field("takeOffHeight", &HeliPad::takeOffHeight);
  t.Field("settle", &HeliPad::settle);
  t.Field("onTakeOff", &HeliPad::onTakeOff);
  t.Field("onLanded", &HeliPad::onLanded);
  t.Op("ArmLanding", &HeliPad::ArmLanding);
}

WORKSITE_COMPONENT(HeliPad)

}  // namespace ws
