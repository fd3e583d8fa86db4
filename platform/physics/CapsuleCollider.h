// A capsule collider along one local axis: `height` is the total length including
// both caps (never less than twice the radius).
#pragma once

#include "platform/physics/Collider.h"

namespace ws {

class CapsuleCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};  // metres, object frame
  float radius = 0.5f;      // metres, before the object's scale
  float height = 2;         // metres, before the object's scale
  int direction = 1;        // axis: 0 x, 1 y, 2 z

  static void Reflect(TypeBuilder<CapsuleCollider>& t);

 private:
  void Describe(const Vector3& scale, ColliderShape& out) const override;
  std::span<const std::byte> ShapeSettings() const override {
    return FieldBytes(center, direction);
  }
};

}  // namespace ws
