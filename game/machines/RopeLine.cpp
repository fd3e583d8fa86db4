/*
 * Hands a rope's simulated points to the line renderer each frame, after the updates.
 */
#include "game/machines/RopeLine.h"

#include "platform/core/Reflection.h"
#include "platform/render/RenderPrimitives.h"

namespace ws {

void RopeLine::LateUpdate() {
  PhysicsRope* r = rope ? rope.get() : GetComponent<PhysicsRope>();
  // Fewer than two points make no segment to draw.
  if (!r || r->points().size() < 2) return;
  RenderPrimitives::Polyline(r->points(), color, width);
}

void RopeLine::Reflect(TypeBuilder<RopeLine>& t) {
  t.Field("rope", &RopeLine::rope);
  t.Field("color", &RopeLine::color);
  t.Field("width", &RopeLine::width);
}

WORKSITE_COMPONENT(RopeLine)

}  // namespace ws
