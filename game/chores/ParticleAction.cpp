/*
 * Turns a call to Act() into an event that a level can wire.
 */
#include "game/chores/ParticleAction.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace ws {

void ParticleAction::Act() {
  // The collider goes off before the event, so handlers find it already off; without a collider
  // the event still fires.
  if (disableCollider)
    if (auto* c = GetComponent<Collider>()) c->SetEnabled(false);
  Action.Invoke();
}

void ParticleAction::Reflect(TypeBuilder<ParticleAction>& t) {
  t.Field("Action", &ParticleAction::Action);
  t.Field("disableCollider", &ParticleAction::disableCollider);
  t.Op("Act", &ParticleAction::Act);
}

WORKSITE_COMPONENT(ParticleAction)

}  // namespace ws
