// Built-in shapes: unit normals, texture coordinates in [0, 1], triangles facing out,
// and the customary sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Mesh.h"

using namespace ws;

TEST(Mesh, BuiltInShapesAreWellFormed) {
  struct Row {
    const char* name;
    Vector3 size;  // bounds
  };
  // A zero size marks a flat shape, Plane in y and Quad in z, and the centroid check below relies
  // on it.
  const Row rows[] = {
      {"Cube", {1, 1, 1}},    {"Sphere", {1, 1, 1}},  {"Cylinder", {1, 2, 1}}, {"Cone", {1, 1, 1}},
      {"Capsule", {1, 2, 1}}, {"Plane", {10, 0, 10}}, {"Quad", {1, 1, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MeshPtr m = Mesh::BuiltIn(r.name);
    ASSERT_NE(m, nullptr);
    ASSERT_GT(m->triangleCount(), 0);
    // The loop indexes normals and uv by vertex, so unequal sizes must stop the test before it
    // reads past an end.
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    ASSERT_EQ(m->uv.size(), m->vertices.size());
    for (size_t i = 0; i < m->vertices.size(); ++i) {
      ASSERT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-5f) << "vertex " << i;
      ASSERT_GE(m->uv[i].x, 0.0f);
      ASSERT_LE(m->uv[i].x, 1.0f);
      ASSERT_GE(m->uv[i].y, 0.0f);
      ASSERT_LE(m->uv[i].y, 1.0f);
    }
    for (size_t t = 0; t < m->triangles.size(); t += 3) {
      uint32_t a = m->triangles[t], b = m->triangles[t + 1], c = m->triangles[t + 2];
      ASSERT_LT(std::max({a, b, c}), m->vertices.size());
      // The cross product of two edges points to the side the winding faces, so a positive dot
      // with the summed normals means that winding and normals agree. A triangle without area
      // gives 0 and fails too.
      Vector3 face = glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
      Vector3 n = m->normals[a] + m->normals[b] + m->normals[c];
      ASSERT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3 << " faces inwards";
      // Convex shapes: the face also points away from the centre.
      Vector3 centroid = (m->vertices[a] + m->vertices[b] + m->vertices[c]) / 3.0f;
      // A flat shape through the origin has its centroids in its own plane, so the dot would be 0
      // and the check would fail.
      if (r.size.y > 0 && r.size.z > 0) {
        ASSERT_GT(glm::dot(face, centroid), 0.0f) << "triangle " << t / 3;
      }
    }
    Vector3 size = m->bounds().size();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], r.size[k], 1e-4f) << "axis " << k;
    EXPECT_NEAR(glm::length(m->bounds().center), 0.0f, 1e-4f);
  }
  EXPECT_EQ(Mesh::BuiltIn("Teapot"), nullptr);
  // This compares pointers: both names must return one mesh object, not two equal ones.
  EXPECT_EQ(Mesh::BuiltIn("Cube"), Mesh::BuiltIn("Box")) << "shared by name";
}

TEST(Mesh, QuadFacesTheDefaultCamera) {
  // A camera at -z looking along +z sees the quad's front.
  MeshPtr q = Mesh::Quad();
  for (const Vector3& n : q->normals) EXPECT_EQ(n, Vector3(0, 0, -1));
}

TEST(Mesh, TransformedBoundsHoldTheRotatedBox) {
  Bounds b{{0, 0, 0}, {1, 0.5f, 0.25f}};
  // The box is turned first, then moved. A quarter turn about y swaps the x and z half-sizes, so
  // (1, 0.5, 0.25) becomes (0.25, 0.5, 1) and the centre lands at x = 5.
  Matrix4 m =
      glm::translate(Matrix4(1), Vector3(5, 0, 0)) * glm::mat4_cast(AngleAxis(90, {0, 1, 0}));
  Bounds t = b.Transformed(m);
  EXPECT_NEAR(t.center.x, 5, 1e-5f);
  EXPECT_NEAR(t.extents.x, 0.25f, 1e-5f);
  EXPECT_NEAR(t.extents.y, 0.5f, 1e-5f);
  EXPECT_NEAR(t.extents.z, 1.0f, 1e-5f);
}
