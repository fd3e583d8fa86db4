/*
 * Turns an object a little each frame and can flip the direction on request.
 */
#include "app/demo/Rotator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TextForms.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ws {

void Rotator::Update() { transform().Rotate(degreesPerSecond * Time::deltaTime(), Space::Self); }

void Rotator::Reverse() {
  degreesPerSecond = -degreesPerSecond;
  Log::Info(gameObject().name + " turns the other way: " + FormatFloat(degreesPerSecond.y) +
            " degrees per second");
}

void Rotator::Reflect(TypeBuilder<Rotator>& t) {
  t.Field("degreesPerSecond", &Rotator::degreesPerSecond);
  t.Op("Reverse", &Rotator::Reverse);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::Rotator)
