/*
 * Reacts to the first matching trigger entry by starting a one-second tween and firing its event
 * without waiting for the tween to finish.
 */
#include "game/machines/RoadRoller.h"

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

namespace ws {

void RoadRoller::OnTriggerEnter(Collider& other) {
  if (done || !other.CompareTag(otherTag)) return;
  if (transform().localPosition().y == end) return;  // already settled: stays ready
  // Set before the event fires, so an entry arriving during the listeners is already refused.
  done = true;
  Tween::MoveY(transform(), end, 1);
  Done.Invoke();
}

void RoadRoller::Reflect(TypeBuilder<RoadRoller>& t) {
  t.Field("otherTag", &RoadRoller::otherTag);
  t.Field("end", &RoadRoller::end);
  t.Field("Done", &RoadRoller::Done);
  t.Field("done", &RoadRoller::done, kReadOnly | kNotSerialized);
}

WORKSITE_COMPONENT(RoadRoller)

}  // namespace ws
