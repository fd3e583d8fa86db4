/*
 * Visits the physics scene's ropes and submits each drawable one as a polyline.
 */
#include "platform/render/world/RopeDrawing.h"

#include "platform/physics/PhysicsRope.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderPrimitives.h"

namespace ws {

void RopeDrawing::Submit() {
  PhysicsScene::Get().ForEachRope([](const PhysicsRope& rope) {
    // Fewer than two points make no segment, so such a rope is skipped.
    if (rope.drawLine && rope.points().size() >= 2)
      RenderPrimitives::Polyline(rope.points(), rope.color, rope.width);
  });
}

namespace {
// Its constructor registers Submit during static initialisation, before any frame is drawn.
const struct Registration {
  Registration() { Graphics::AddPrimitiveSource(&RopeDrawing::Submit); }
} registration;
}  // namespace

}  // namespace ws
