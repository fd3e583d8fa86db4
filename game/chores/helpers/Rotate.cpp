/*
 * Turns its object steadily by advancing a stored angle and writing it back every frame.
 */
#include "game/chores/helpers/Rotate.h"

#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ws {

namespace {
constexpr float kSpin = 100;  // degrees per second about the vertical
}  // namespace

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
  // Scaled by frame time, so a 0.02 s frame adds 2 degrees.
  angle.y += Time::deltaTime() * kSpin;
  transform().SetEulerAngles(angle);
}

void Rotate::Reflect(TypeBuilder<Rotate>& t) { t.Field("angle", &Rotate::angle); }

WORKSITE_COMPONENT(Rotate)

}  // namespace ws
