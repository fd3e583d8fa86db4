/*
 * Gives the physics world a triangle mesh, set by code, named in scene data or taken from what is
 * drawn on the object, the last two through one set of sources shared by every mesh collider.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsScene.h"

namespace ws {

namespace {
MeshSources& Sources() {
  static MeshSources sources;
  return sources;
}
}  // namespace

void MeshCollider::SetMeshSources(MeshSources sources) { Sources() = std::move(sources); }

void MeshCollider::OnEnable() {
  // Comes before registration, so the collider enters the physics world with its mesh.
  if (!sharedMesh && Sources().drawnOn) sharedMesh = Sources().drawnOn(gameObject());
  Collider::OnEnable();
}

void MeshCollider::Describe(const Vector3& scale, ColliderShape& out) const {
  out.kind = bullet::ShapeKind::Mesh;
  out.mesh = sharedMesh.get();
  // The sum changes when either counter moves, so MeshChanged works even if the mesh's own
  // revision does not.
  out.meshRevision = (sharedMesh ? sharedMesh->revision() : 0) + meshRevision_;
  out.meshScale = scale;
}

void MeshCollider::SetMeshName(const std::string& name) {
  // An unknown name also clears the mesh held so far; an empty one does so without an error.
  sharedMesh = Sources().builtIn ? Sources().builtIn(name) : nullptr;
  if (!sharedMesh && !name.empty())
    Log::Error("MeshCollider on " + gameObject().path() + ": unknown mesh \"" + name +
               "\" (built-in shapes: Cube, Sphere, Cylinder, Cone, Capsule, Plane, Quad)");
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  t.Base<Collider>();
  t.Property("mesh", &MeshCollider::meshName, &MeshCollider::SetMeshName);
}

WORKSITE_COMPONENT(MeshCollider)

}  // namespace ws
