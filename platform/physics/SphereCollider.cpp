/*
 * Describes a sphere to the physics code, with the object's scale already worked into its centre
 * and radius.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsScene.h"

namespace ws {

void SphereCollider::Describe(const Vector3& scale, ColliderShape& out) const {
  // Mirrored axes count by size: scale (1, -3, 2) turns radius 0.5 into 1.5. The centre keeps the
  // sign and moves to the mirrored side.
  const Vector3 s = glm::abs(scale);
  out.kind = bullet::ShapeKind::Sphere;
  out.center = center * scale;
  out.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.Base<Collider>();
  t.Field("center", &SphereCollider::center);
  t.Field("radius", &SphereCollider::radius);
}

WORKSITE_COMPONENT(SphereCollider)

}  // namespace ws
