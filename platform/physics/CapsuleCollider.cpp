/*
 * Turns the capsule fields into a scaled shape along one of the three axes.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsScene.h"

namespace ws {

void CapsuleCollider::Describe(const Vector3& scale, ColliderShape& out) const {
  const Vector3 s = glm::abs(scale);
  const int axis = std::clamp(direction, 0, 2);
  float across = 0;
  // The larger cross scale sets the radius, as a capsule stays round. For direction 1, scale (1,
  // 2, 3), radius 0.5 and height 2, the radius is 1.5 and the height 4.
  for (int i = 0; i < 3; ++i)
    if (i != axis) across = std::max(across, s[i]);
  out.kind = bullet::ShapeKind::Capsule;
  out.center = center * scale;
  out.axis = axis;
  out.radius = std::abs(radius) * across;
  out.height = std::max(std::abs(height) * s[axis], 2 * out.radius);
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Base<Collider>();
  t.Field("center", &CapsuleCollider::center);
  t.Field("radius", &CapsuleCollider::radius);
  t.Field("height", &CapsuleCollider::height);
  t.Field("direction", &CapsuleCollider::direction);
}

WORKSITE_COMPONENT(CapsuleCollider)

}  // namespace ws
