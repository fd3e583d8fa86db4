// Particles drawn as soft round dots: every Render phase, each enabled particle system
// that is not being destroyed submits a camera-facing quad per live particle at its
// position, in its size and colour (RenderPrimitives::Billboard, no texture). Drawn
// while the game is paused too. Registered with Graphics as the program starts;
// nothing to call.
#pragma once

namespace ws::ParticleDrawing {
// Submits this frame's particles (what the Render phase calls).
void Submit();
}  // namespace ws::ParticleDrawing
