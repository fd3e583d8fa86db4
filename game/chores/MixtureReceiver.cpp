/*
 * Fill progress is held in the level's own local height rather than in a counter, so moving that
 * transform from elsewhere changes how much is left to fill.
 */
#include "game/chores/MixtureReceiver.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ws {

void MixtureReceiver::Start() {
  if (!other) other = &transform();
}

void MixtureReceiver::Action() {
  if (completed) return;
  // Falls back to this transform here too, in case `other` is empty when a hit arrives.
  Transform& level = other ? *other : transform();
  Vector3 p = level.localPosition();
  // Tested before the raise, so the level can end up to one step above max_fill: 0.002 at speed
  // 0.1 and a 0.02 s frame.
  if (p.y < max_fill) {
    p.y += filling_speed * Time::deltaTime();
    level.SetLocalPosition(p);
    return;
  }
  // Set before the event, so a handler that calls Action() again returns at once.
  completed = true;
  OnFillCompleted.Invoke();
  if (indicator) indicator->SetActive(false);
}

void MixtureReceiver::Reflect(TypeBuilder<MixtureReceiver>& t) {
  t.Field("other", &MixtureReceiver::other);
  t.Field("indicator", &MixtureReceiver::indicator);
  t.Field("filling_speed", &MixtureReceiver::filling_speed);
  t.Field("max_fill", &MixtureReceiver::max_fill);
  t.Field("completed", &MixtureReceiver::completed);
  t.Field("OnFillCompleted", &MixtureReceiver::OnFillCompleted);
  t.Field("indicat", &MixtureReceiver::indicat);
  t.Op("Action", &MixtureReceiver::Action);
}

WORKSITE_COMPONENT(MixtureReceiver)

}  // namespace ws
