// A sphere collider; the radius scales with the largest axis of the object's scale.
#pragma once

#include "platform/physics/Collider.h"

namespace ws {

class SphereCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};  // metres, object frame
  float radius = 0.5f;      // metres, before the object's scale

  static void Reflect(TypeBuilder<SphereCollider>& t);

 private:
  void Describe(const Vector3& scale, ColliderShape& out) const override;
  std::span<const std::byte> ShapeSettings() const override { return FieldBytes(center, radius); }
};

}  // namespace ws
