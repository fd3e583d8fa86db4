/*
 * Passes a particle hit on to the struck object's action if the tag matches, leaving it to that
 * object whether it can be hit again.
 */
#include "game/chores/SeedParticles.h"

#include "game/chores/ParticleAction.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace ws {

void SeedParticles::OnParticleCollision(GameObject& other, int /*count*/) {
  if (other.tag != Othertag) return;
  if (auto* action = other.GetComponent<ParticleAction>()) action->Act();
}

void SeedParticles::Reflect(TypeBuilder<SeedParticles>& t) {
  t.Field("Othertag", &SeedParticles::Othertag);
}

WORKSITE_COMPONENT(SeedParticles)

}  // namespace ws
