/*
 * Remembers an object's starting parent and world pose, then watches its position while it has a
 * body. A fall below the floor returns it at once, while leaving the box only starts a clock that
 * runs out after outsideTime. Both paths end in Return, which can also be called directly.
 */
#include "game/machines/ReturnWhenLost.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

namespace ws {

void ReturnWhenLost::Start() {
  startParent_ = transform().parent();
  startPosition_ = transform().position();
  startRotation_ = transform().rotation();
}

bool ReturnWhenLost::InsideBox(const Vector3& p) const {
  // Half the size counts to each side: size 10 around 0 accepts -5 to 5, edges included. With all
  // sizes 0, only minY can lose the load.
  for (int i = 0; i < 3; ++i)
    if (boxSize[i] > 0 && std::abs(p[i] - boxCenter[i]) > boxSize[i] * 0.5f) return false;
  return true;
}

void ReturnWhenLost::FixedUpdate() {
  if (!GetComponent<Rigidbody>()) {  // held, or not free yet
    outside_ = 0;
    return;
  }
  const Vector3 p = transform().position();
  if (p.y < minY) return Return();
  if (InsideBox(p)) {
    // One step back inside clears the clock, so separate short excursions never add up.
    outside_ = 0;
    return;
  }
  outside_ += Time::fixedDeltaTime();
  if (outside_ >= outsideTime) Return();
}

void ReturnWhenLost::Return() {
  Transform& t = transform();
  // A tween still running would pull the load away from its start again.
  Tween::KillAll(t);
  t.SetParent(startParent_.get(), true);
  t.SetPosition(startPosition_);
  t.SetRotation(startRotation_);
  if (auto* body = GetComponent<Rigidbody>()) {
    body->SetVelocity(Vector3(0));
    body->SetAngularVelocity(Vector3(0));
  }
  outside_ = 0;
  Log::Info(gameObject().path() + ": lost, put back at its start");
  onReturn.Invoke();
}

void ReturnWhenLost::Reflect(TypeBuilder<ReturnWhenLost>& t) {
  t.Field("minY", &ReturnWhenLost::minY);
  t.Field("boxCenter", &ReturnWhenLost::boxCenter);
  t.Field("boxSize", &ReturnWhenLost::boxSize);
  t.Field("outsideTime", &ReturnWhenLost::outsideTime);
  t.Field("onReturn", &ReturnWhenLost::onReturn);
  t.Op("Return", &ReturnWhenLost::Return);
}

WORKSITE_COMPONENT(ReturnWhenLost)

}  // namespace ws
