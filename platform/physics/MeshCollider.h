// A triangle-mesh collider. Ray casts against it report the texture coordinate at the
// hit point, interpolated from the triangle's vertices. Faces are hit from the front
// only, so a ray starting inside a closed mesh passes out through it.
//
// The mesh is `sharedMesh`, or, when that is empty at enable time, the mesh drawn on the
// same object; scene data may name a built-in shape ("mesh": "Quad"). Both come from
// the mesh sources (SetMeshSources), which the render side fills with its renderers'
// meshes and built-in shapes; without them only meshes set by code are used. A mesh
// collider on a dynamic body moves with the body but does not push it (concave shapes
// cannot be simulated); use primitives there.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/MeshGeometry.h"
#include "platform/physics/Collider.h"

namespace ws {

// Where mesh colliders find the meshes they do not hold themselves.
struct MeshSources {
  // A built-in shape by name ("Cube", "Quad", ...); nullptr for an unknown name.
  std::function<std::shared_ptr<MeshGeometry>(std::string_view name)> builtIn;
  // The mesh drawn on `object`; nullptr when nothing is drawn there.
  std::function<std::shared_ptr<MeshGeometry>(const GameObject& object)> drawnOn;
};

class MeshCollider final : public Collider {
 public:
  std::shared_ptr<MeshGeometry> sharedMesh;

  // After editing the mesh arrays in place, so the collider takes the new triangles.
  void MeshChanged() { ++meshRevision_; }

  // Sets the sources for every mesh collider (the render side does, as it starts).
  static void SetMeshSources(MeshSources sources);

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
