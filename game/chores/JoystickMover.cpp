/*
 * Turns the two axis readings into a step of local x and y, limits it, and uses one
 * before-and-after comparison for both the position write and the sound.
 */
#include "game/chores/JoystickMover.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace ws {

void JoystickMover::Update() {
  const Vector2 stick{Input::GetAxis(horizontalAxis), Input::GetAxis(verticalAxis)};
  Vector3 p = transform().localPosition();
  const Vector3 before = p;
  // Ordering the limits first meets std::clamp's demand that low is not above high, even if min
  // and max are swapped. With speed 1, full stick and a 0.02 s frame, x = 0.99 would reach 1.01
  // and is held at 1.
  p.x = std::clamp(p.x + stick.x * speed * Time::deltaTime(), std::min(min.x, max.x),
                   std::max(min.x, max.x));
  p.y = std::clamp(p.y + stick.y * speed * Time::deltaTime(), std::min(min.y, max.y),
                   std::max(min.y, max.y));
  const bool moving = p != before;
  if (moving) transform().SetLocalPosition(p);
  // Acting only when the two states differ keeps Play() from being called again on a sound already
  // running.
  if (AudioSource* s = sound.get(); s && moving != s->isPlaying()) {
    if (moving)
      s->Play();
    else
      s->Stop();
  }
}

void JoystickMover::Reflect(TypeBuilder<JoystickMover>& t) {
  t.Field("horizontalAxis", &JoystickMover::horizontalAxis);
  t.Field("verticalAxis", &JoystickMover::verticalAxis);
  t.Field("speed", &JoystickMover::speed);
  t.Field("min", &JoystickMover::min);
  t.Field("max", &JoystickMover::max);
  t.Field("sound", &JoystickMover::sound);
}

WORKSITE_COMPONENT(JoystickMover)

}  // namespace ws
