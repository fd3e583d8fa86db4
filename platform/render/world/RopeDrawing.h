// Ropes drawn as lines: every Render phase, each rope in the physics world with
// drawLine on and at least two points submits a line through its points() in its
// width and colour (RenderPrimitives::Polyline). Registered with Graphics as the
// program starts; nothing to call.
#pragma once

namespace ws::RopeDrawing {
// Submits this frame's rope lines (what the Render phase calls).
void Submit();
}  // namespace ws::RopeDrawing
