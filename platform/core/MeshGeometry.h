// The triangles of a mesh as plain data, shared by everything that reads a mesh's
// shape: the renderer draws it (render's Mesh adds bounds, a coarse stand-in and the
// GPU copy) and mesh colliders give it to the physics world. Either side watches
// revision() to know when to take the arrays again.
//
// Winding: a triangle's front face is the one seen with its vertices in clockwise
// order; in the engine's left-handed coordinates cross(b - a, c - a) then points along
// the outward normal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ws {

class MeshGeometry {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;     // one per vertex
  std::vector<Vector2> uv;          // one per vertex
  std::vector<uint32_t> triangles;  // three vertex indices per triangle

  virtual ~MeshGeometry() = default;

  // Call after changing the arrays so the renderer and the physics world take them again.
  void MarkChanged() { revision_ = NextRevision(); }
  // Unique across all meshes, so it also tells a new mesh from one freed at the same address.
  uint64_t revision() const { return revision_; }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

 private:
  static uint64_t NextRevision();
  uint64_t revision_ = NextRevision();
};

}  // namespace ws
