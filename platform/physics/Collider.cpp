/*
 * Ties a collider's enabled time to its registration in PhysicsScene, which also answers the
 * queries about its body and bounds.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsScene.h"

namespace ws {

// Remove must not call Describe here: the derived part is already destroyed and the base version
// is pure virtual.
Collider::~Collider() { PhysicsScene::Get().Remove(*this); }

void Collider::OnEnable() { PhysicsScene::Get().Add(*this); }
void Collider::OnDisable() { PhysicsScene::Get().Remove(*this); }

Rigidbody* Collider::attachedRigidbody() const { return PhysicsScene::Get().AttachedBody(*this); }

Vector3 Collider::boundsCenter() const {
  Vector3 c, e;
  PhysicsScene::Get().ColliderBounds(*this, c, e);
  return c;
}

Vector3 Collider::boundsExtents() const {
  Vector3 c, e;
  PhysicsScene::Get().ColliderBounds(*this, c, e);
  return e;
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.Property("enabled", &Component::enabled, &Component::SetEnabled);
  t.Field("isTrigger", &Collider::isTrigger);
}

WORKSITE_COMPONENT(Collider)

}  // namespace ws
