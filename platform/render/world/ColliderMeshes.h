// The render side's meshes lent to mesh colliders: a built-in shape named in scene data
// ("mesh": "Quad") is the renderer's shared one (Mesh::BuiltIn), and a mesh collider
// with no mesh of its own takes the mesh of the MeshRenderer on its object. Set as the
// mesh colliders' sources (MeshCollider::SetMeshSources) as the program starts.
#pragma once

#include "platform/physics/MeshCollider.h"

namespace ws::ColliderMeshes {
// The sources as set at start-up.
MeshSources Sources();
}  // namespace ws::ColliderMeshes
