/*
 * Walks the enabled particle systems and submits one billboard per particle, in the order the
 * systems hold them.
 */
#include "platform/render/world/ParticleDrawing.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderPrimitives.h"

namespace ws {

void ParticleDrawing::Submit() {
  for (const ParticleSystem* system : ParticleSystem::enabledSystems()) {
    if (system->IsDestroying()) continue;  // a hit callback destroyed it this frame
    for (const Particle& p : system->particles())
      RenderPrimitives::Billboard(p.position, p.size, p.color);
  }
}

namespace {
// Constructed during static initialisation; this hands Graphics the function's address, and
// nothing is submitted until it is called.
const struct Registration {
  Registration() { Graphics::AddPrimitiveSource(&ParticleDrawing::Submit); }
} registration;
}  // namespace

}  // namespace ws
