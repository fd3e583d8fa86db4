/*
 * Supplies mesh colliders with two lookups, by built-in name and by the object's own renderer.
 */
#include "platform/render/world/ColliderMeshes.h"

#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace ws {

MeshSources ColliderMeshes::Sources() {
  MeshSources s;
  s.builtIn = [](std::string_view name) -> std::shared_ptr<MeshGeometry> {
    return Mesh::BuiltIn(name);
  };
  s.drawnOn = [](const GameObject& object) -> std::shared_ptr<MeshGeometry> {
    const auto* renderer = object.GetComponent<MeshRenderer>();
    // Null when the object has no MeshRenderer or its renderer has no mesh.
    return renderer ? renderer->mesh : nullptr;
  };
  return s;
}

namespace {
// The constructor runs during static initialisation, so the sources are set without an explicit
// call.
const struct Registration {
  Registration() { MeshCollider::SetMeshSources(ColliderMeshes::Sources()); }
} registration;
}  // namespace

}  // namespace ws
