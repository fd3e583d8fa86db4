// Turns trigger contacts into a level event. `onTrigger` picks the contact phase: entry,
// every physics step while inside (stay), or exit. For each contact, in order:
//   1. hide_otherobect and the other has otherTag: the other's object is hidden and
//      On_Trigger fires (step 2 is skipped);
//   2. otherwise useTag, otherTag and not usefade: On_Trigger fires, and with
//      disble_collider this object's collider is switched off for 1 s (a second fire
//      during the lock-out restarts the second);
//   3. independently, without useTag, On_Trigger fires.
// So useTag false with hide_otherobect fires twice for a tagged object.
//
// Callbacks: OnTriggerEnter / OnTriggerStay / OnTriggerExit, one of them by `onTrigger`.
// Writes the other's active flag and this object's collider enabled flag.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Reflection.h"

namespace ws {

enum class CaseTrigger : int32_t { OnTriggerEnter, OnTriggerStay, OnTriggerExit };

class OnTriggerAndCollision : public Component {
 public:
  bool useTag = false;           // filter contacts by otherTag; false: every contact fires
  bool usefade = false;          // the tag-filtered branch fires nothing
  bool hide_otherobect = false;  // hide a contacting object that has otherTag
  bool disble_collider = true;   // tag-filtered fire locks this collider out for 1 s
  std::string otherTag = "Player";
  CaseTrigger onTrigger = CaseTrigger::OnTriggerEnter;
  GameEvent On_Trigger;

  // One contact with `other` (also callable from level events).
  void OnTrigger(Collider* other);
  // Switches this object's collider on again (1 s after a lock-out).
  void EnableCollider();

  static void Reflect(TypeBuilder<OnTriggerAndCollision>& t);

 private:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace ws

WORKSITE_ENUM(ws::CaseTrigger, OnTriggerEnter, OnTriggerStay, OnTriggerExit)
