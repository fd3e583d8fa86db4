/*
 * Filters particle hits by tag and passes them to the hit object's receiver, which keeps the fill
 * state itself, so this component has nothing to reset between containers.
 */
#include "game/chores/MixtureFill.h"

#include "game/chores/MixtureReceiver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace ws {

void MixtureFill::OnParticleCollision(GameObject& other, int /*count*/) {
  if (other.tag != otherTag) return;
  if (auto* receiver = other.GetComponent<MixtureReceiver>()) receiver->Action();
}

void MixtureFill::Reflect(TypeBuilder<MixtureFill>& t) {
  t.Field("otherTag", &MixtureFill::otherTag);
}

WORKSITE_COMPONENT(MixtureFill)

}  // namespace ws
