/*
 * Turns the box fields into the shape the physics world asks for through Describe.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsScene.h"

namespace ws {

void BoxCollider::Describe(const Vector3& scale, ColliderShape& out) const {
  out.kind = bullet::ShapeKind::Box;
  out.center = center * scale;
  // The absolute value keeps mirrored objects valid: size 2 at scale -3 gives 3.
  out.halfExtents = glm::abs(size * scale) * 0.5f;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.Base<Collider>();
  t.Field("center", &BoxCollider::center);
  t.Field("size", &BoxCollider::size);
}

WORKSITE_COMPONENT(BoxCollider)

}  // namespace ws
