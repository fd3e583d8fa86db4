// Triangle meshes as the renderer draws them, and the built-in shapes made in code. The
// arrays, the winding and the revision are MeshGeometry's (platform/core), which mesh
// colliders read too. Every built-in shape has unit normals and texture coordinates in
// [0, 1], is centred on the origin and uses the customary sizes (box 1 m, sphere
// diameter 1 m, cylinder and capsule 2 m tall with radius 0.5 m, cone 1 m tall with
// radius 0.5 m, plane 10 x 10 m facing +y, quad 1 x 1 m facing -z).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/MeshGeometry.h"

namespace ws {

// Axis-aligned box by centre and half size.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  // The box that holds this box after `m` (an affine transform).
  Bounds Transformed(const Matrix4& m) const;
};

class Mesh : public MeshGeometry {
 public:
  // Optional coarser stand-in of the same shape, drawn into the shadow map and in
  // place of this mesh where the object is small on screen (RenderSettings). A
  // shadow's outline or a few pixels hide the difference; the vertices cost a fraction.
  std::shared_ptr<Mesh> coarse;

  // Local bounds; kept current by the generators, call RecalculateBounds after edits.
  const Bounds& bounds() const { return bounds_; }
  // Distance of the furthest vertex from the bounds' centre.
  float boundingRadius() const { return boundingRadius_; }
  void RecalculateBounds();
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();

  // Opaque id of the GPU copy (0: none), owned by the renderer.
  mutable uint32_t gpuId = 0;
  ~Mesh() override;

  // ---- Built-in shapes (new mesh each call) ----
  static std::shared_ptr<Mesh> Box(const Vector3& size = {1, 1, 1});
  // Default tessellations stay modest: a software rasteriser spends most of a busy
  // frame on vertices, and smooth normals hide the facets at game distances.
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 12);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 16);
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1, int segments = 16);
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 16,
                                       int capRings = 4);
  static std::shared_ptr<Mesh> Plane(float size = 10, int subdivisions = 10);
  static std::shared_ptr<Mesh> Quad(float size = 1);

  // Shared default-sized shape by name: "Cube" (or "Box"), "Sphere", "Cylinder", "Cone",
  // "Capsule", "Plane", "Quad". nullptr for any other name.
  static std::shared_ptr<Mesh> BuiltIn(std::string_view shapeName);

 private:
  Bounds bounds_;
  float boundingRadius_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace ws
