/*
 * Filters trigger contacts by phase and tag and passes them on as one level event. The three
 * physics callbacks each compare their own phase with onTrigger and hand matching contacts to
 * OnTrigger, which decides what fires. A tag-filtered fire can also turn off this object's
 * collider, and a timed EnableCollider turns it back on.
 */
#include "game/chores/helpers/OnTriggerAndCollision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace ws {

namespace {
constexpr float kLockOut = 1;  // seconds the collider stays off after a tag-filtered fire
}  // namespace

void OnTriggerAndCollision::OnTriggerEnter(Collider& other) {
  if (onTrigger == CaseTrigger::OnTriggerEnter) OnTrigger(&other);
}

void OnTriggerAndCollision::OnTriggerStay(Collider& other) {
  if (onTrigger == CaseTrigger::OnTriggerStay) OnTrigger(&other);
}

void OnTriggerAndCollision::OnTriggerExit(Collider& other) {
  if (onTrigger == CaseTrigger::OnTriggerExit) OnTrigger(&other);
}

void OnTriggerAndCollision::OnTrigger(Collider* other) {
  if (!other) return;
  // Computed even when useTag is false, because hiding depends on the tag alone.
  const bool tagged = other->gameObject().CompareTag(otherTag);
  // Tested first, so a hidden object never starts the collider lock-out.
  if (hide_otherobect && tagged) {
    other->gameObject().SetActive(false);
    On_Trigger.Invoke();
  } else if (useTag && tagged && !usefade) {
    On_Trigger.Invoke();
    if (disble_collider) {
      if (auto* own = GetComponent<Collider>()) own->SetEnabled(false);
      // Drops the pending call so that only the newest one counts. Fires at 0 s and 0.4 s bring
      // the collider back at 1.4 s; without this line the first call would do so at 1 s.
      CancelInvoke("EnableCollider");
      Invoke("EnableCollider", kLockOut);
    }
  }
  if (!useTag) On_Trigger.Invoke();
}

void OnTriggerAndCollision::EnableCollider() {
  if (auto* own = GetComponent<Collider>()) own->SetEnabled(true);
}

void OnTriggerAndCollision::Reflect(TypeBuilder<OnTriggerAndCollision>& t) {
  t.Field("useTag", &OnTriggerAndCollision::useTag);
  t.Field("usefade", &OnTriggerAndCollision::usefade);
  t.Field("hide_otherobect", &OnTriggerAndCollision::hide_otherobect);
  t.Field("disble_collider", &OnTriggerAndCollision::disble_collider);
  t.Field("otherTag", &OnTriggerAndCollision::otherTag);
  t.Field("onTrigger", &OnTriggerAndCollision::onTrigger);
  t.Field("On_Trigger", &OnTriggerAndCollision::On_Trigger);
  t.Op("OnTrigger", &OnTriggerAndCollision::OnTrigger);
  t.Op("EnableCollider", &OnTriggerAndCollision::EnableCollider);
}

WORKSITE_COMPONENT(OnTriggerAndCollision)

}  // namespace ws
