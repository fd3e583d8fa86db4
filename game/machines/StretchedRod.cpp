/*
 * Rebuilds a rod's position, rotation and y scale each frame from the two end points alone, so
 * nothing accumulates between frames.
 */
#include "game/machines/StretchedRod.h"

#include <glm/geometric.hpp>

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ws {

namespace {
constexpr float kMeshLength = 2;  // metres, the built-in cylinder's height
}  // namespace

void StretchedRod::LateUpdate() {
  if (!from || !to) return;
  const Vector3 a = from->position();
  const Vector3 d = to->position() - a;
  const float span = glm::length(d);
  // Coinciding ends give no direction and would divide by zero, so the last pose stays.
  if (span < 1e-5f) return;
  const Vector3 dir = d / span;
  const float len = length > 0 ? length : span;
  Transform& t = transform();
  // The object's origin is the rod's middle, hence half the length.
  t.SetPosition(a + dir * (len * 0.5f));
  t.SetRotation(Quaternion(Vector3(0, 1, 0), dir));  // the shortest turn from y onto the line
  Vector3 s = t.localScale();
  // A 3 m rod gets scale 1.5.
  s.y = len / kMeshLength;
  t.SetLocalScale(s);
}

void StretchedRod::Reflect(TypeBuilder<StretchedRod>& t) {
  t.Field("from", &StretchedRod::from);
  t.Field("to", &StretchedRod::to);
  t.Field("length", &StretchedRod::length);
}

WORKSITE_COMPONENT(StretchedRod)

}  // namespace ws
