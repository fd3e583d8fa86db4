// A triangle-mesh collider. Ray casts against it report the texture coordinate at the
// hit point, interpolated from the triangle's vertices. Faces are hit from the front
// only, so a ray starting inside a closed mesh passes out through it.
//
// The mesh is `sharedMesh`, or, when that is empty at enable time, the mesh of a
// MeshRenderer on the same object; scene data may name a built-in shape ("mesh":
// "Quad"). A mesh collider on a dynamic body moves with the body but does not push it
// (concave shapes cannot be simulated); use primitives there.
#pragma once

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace ws {

class MeshCollider final : public Collider {
 public:
  MeshPtr sharedMesh;

  // After editing the mesh arrays in place, so the collider takes the new triangles.
  void MeshChanged() { ++meshRevision_; }

  static void Reflect(TypeBuilder<MeshCollider>& t);

 private:
  friend class PhysicsScene;
  void Describe(const Vector3& scale, ColliderShape& out) const override;
  void OnEnable() override;
  std::string meshName() const { return sharedMesh ? sharedMesh->name : std::string(); }
  void SetMeshName(const std::string& name);
  uint64_t meshRevision_ = 0;
};

}  // namespace ws
