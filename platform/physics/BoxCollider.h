// A box collider: `size` in the object's frame, centred on `center`.
#pragma once

#include "platform/physics/Collider.h"

namespace ws {

class BoxCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};  // metres, object frame
  Vector3 size{1, 1, 1};    // metres, before the object's scale

  static void Reflect(TypeBuilder<BoxCollider>& t);

 private:
  void Describe(const Vector3& scale, ColliderShape& out) const override;
  std::span<const std::byte> ShapeSettings() const override { return FieldBytes(center, size); }
};

}  // namespace ws
