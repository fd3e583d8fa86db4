/*
 * Builds the built-in shapes as indexed triangles and derives bounds and normals from vertex data.
 * A generator appends vertices before the triangles that join them, because the winding test reads
 * their positions and normals, and it computes the bounds last, once every vertex is in. BuiltIn
 * sits on top of the generators and hands out one cached mesh per shape name, so its callers share
 * what they get.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <limits>
#include <map>

#include "platform/render/GpuRelease.h"

namespace ws {

namespace {
constexpr float kPi = Mathf::PI;

int AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
  // The three arrays grow together, so one index addresses position, normal and UV. The normal
  // must not be zero, as normalizing it would give NaN.
  m.vertices.push_back(p);
  m.normals.push_back(glm::normalize(n));
  m.uv.push_back(uv);
  return static_cast<int>(m.vertices.size()) - 1;
}

// Adds a triangle with its front face outwards (along the vertex normals): the order
// is swapped when the given one faces inwards. Degenerate triangles (at poles and
// apexes) are dropped.
void AddTriangle(Mesh& m, int a, int b, int c) {
  Vector3 cross = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
  // The cross product is twice the triangle's area in length, so this drops areas below about 5e-8
  // square units.
  if (glm::dot(cross, cross) < 1e-14f) return;
  Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
  if (glm::dot(cross, n) < 0) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                                         static_cast<uint32_t>(c)});
}

// Corners run round the perimeter and a-c is the diagonal. Where two neighbouring corners meet at
// a pole, one half is dropped and the other still closes the surface.
void AddQuad(Mesh& m, int a, int b, int c, int d) {
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

// A grid of (columns + 1) x (rows + 1) vertices from `at(u, v)`, u and v in [0, 1].
template <class F>
void AddGrid(Mesh& m, int columns, int rows, F at) {
  // Indices count from here, which lets Box put six grids into one mesh.
  int base = static_cast<int>(m.vertices.size());
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= columns; ++c) {
      // Columns and rows must be at least 1. A closed shape stores its seam twice, at u = 0 and u
      // = 1, so the last strip does not run the texture backwards.
      Vector2 uv{static_cast<float>(c) / columns, static_cast<float>(r) / rows};
      auto [p, n] = at(uv.x, uv.y);
      AddVertex(m, p, n, uv);
    }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // A row holds columns + 1 vertices: with base 0 and 2 columns, the cell at r = 1, c = 0 has
      // i = 3 and joins 3, 4, 7 and 6.
      int i = base + r * (columns + 1) + c;
      AddQuad(m, i, i + 1, i + columns + 2, i + columns + 1);
    }
}

struct PN {
  Vector3 p, n;
};

// A flat disc cap at height y facing up (+1) or down (-1).
void AddCap(Mesh& m, float radius, float y, float facing, int segments) {
  // The cap has its own rim vertices instead of reusing the side's, since their flat normals keep
  // the edge sharp.
  int center = AddVertex(m, {0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
  int first = static_cast<int>(m.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * s / segments;
    float c = std::cos(a), sn = std::sin(a);
    AddVertex(m, {radius * c, y, radius * sn}, {0, facing, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
  }
  // One index order serves both facings, because AddTriangle turns it to match the normals.
  for (int s = 0; s < segments; ++s) AddTriangle(m, center, first + s, first + s + 1);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
  m->name = name;
  m->RecalculateBounds();
  return m;
}
}  // namespace

Bounds Bounds::Transformed(const Matrix4& m) const {
  Vector3 c = Vector3(m * Vector4(center, 1));
  // The centre is transformed as a point; the extents go through the absolute values of the 3x3
  // part, which gives the same box as transforming all eight corners. Half sizes of 0.5 turned 45
  // degrees about y become about 0.707 in x and z.
  Vector3 e{0};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
  return {c, e};
}

Mesh::~Mesh() {
  // Id 0 means there is no GPU copy to release, and the callback may not be set.
  if (gpuId != 0 && detail::GpuRelease().mesh) detail::GpuRelease().mesh(gpuId);
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    boundingRadius_ = 0;
    return;
  }
  // Starting inverted lets the first vertex replace both corners; without vertices they would stay
  // inverted, hence the early return.
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Vector3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  // Squared distances are compared so that one root is enough. A 1 m cube gives sqrt(0.75), about
  // 0.866.
  float r2 = 0;
  for (const Vector3& v : vertices)
    r2 = std::max(r2, glm::dot(v - bounds_.center, v - bounds_.center));
  boundingRadius_ = std::sqrt(r2);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0));
  // An incomplete triple at the end of the index array is skipped.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    // Left unnormalized on purpose: its length grows with the triangle's area, which supplies the
    // weighting. Vertices that share a position but not an index are not merged, so a cube keeps
    // its hard edges.
    Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  // A vertex that no triangle uses, or whose sums cancel out, gets an up vector, as normalizing
  // zero would give NaN.
  for (Vector3& n : normals) n = glm::dot(n, n) > 0 ? glm::normalize(n) : Vector3(0, 1, 0);
  MarkChanged();
}

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = size * 0.5f;
  // Each face: outward normal and two in-plane axes spanning it.
  const Vector3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    Vector3 n = f[0], u = f[1], v = f[2];
    AddGrid(*m, 1, 1, [&](float s, float t) {
      // Maps s and t from 0..1 to -1..1 along the face's axes, then scales per component: on the
      // +x face, s = 0 and t = 1 give (1, 1, -1) * h.
      return PN{(n + u * (2 * s - 1) + v * (2 * t - 1)) * h, n};
    });
  }
  return Finish(m, "Cube");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  AddGrid(*m, segments, rings, [&](float u, float v) {
    // Row v = 0 is the south pole and v = 1 the north pole, so v rises with y.
    float theta = kPi * (1 - v), phi = 2 * kPi * u;
    Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
    return PN{n * radius, n};
  });
  return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  float h = height * 0.5f;
  AddGrid(*m, segments, 1, [&](float u, float v) {
    float a = 2 * kPi * u;
    Vector3 n{std::cos(a), 0, std::sin(a)};
    return PN{{radius * n.x, -h + v * height, radius * n.z}, n};
  });
  AddCap(*m, radius, h, 1, segments);
  AddCap(*m, radius, -h, -1, segments);
  return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  float h = height * 0.5f;
  // The side normal leans up by the slope; the apex gets one vertex per segment so
  // each keeps its own normal.
  AddGrid(*m, segments, 1, [&](float u, float v) {
    float a = 2 * kPi * u;
    // Seen in the radial plane the side runs along (-radius, height), and (height, radius) is
    // perpendicular to it. The default cone gets about (0.894, 0.447).
    Vector3 n = glm::normalize(Vector3{std::cos(a) * height, radius, std::sin(a) * height});
    float r = radius * (1 - v);
    return PN{{r * std::cos(a), -h + v * height, r * std::sin(a)}, n};
  });
  AddCap(*m, radius, -h, -1, segments);
  return Finish(m, "Cone");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
  auto m = std::make_shared<Mesh>();
  // A height below 2 * radius yields a sphere, so total can exceed the height asked for.
  float cyl = std::max(height - 2 * radius, 0.0f) * 0.5f;  // half length of the straight part
  float total = 2 * (cyl + radius);
  // Rows 0..capRings: lower hemisphere; capRings+1..2*capRings+1: upper one. The two
  // equator rows sit at -cyl and +cyl, so the quads between them form the side.
  int rows = 2 * capRings + 1;
  int base = static_cast<int>(m->vertices.size());
  for (int r = 0; r <= rows; ++r) {
    bool upper = r > capRings;
    // With capRings = 4, theta goes from pi at row 0 to pi / 2 at row 4, is pi / 2 again at row 5
    // and reaches 0 at row 9.
    float theta = upper ? kPi * 0.5f * (1 - static_cast<float>(r - capRings - 1) / capRings)
                        : kPi - kPi * 0.5f * static_cast<float>(r) / capRings;
    float y0 = upper ? cyl : -cyl;
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * s / segments;
      Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      Vector3 p = n * radius + Vector3(0, y0, 0);
      // Here v follows height, not the row number as in AddGrid. For the default capsule the
      // equators at -0.5 and 0.5 get 0.25 and 0.75.
      AddVertex(*m, p, n, {static_cast<float>(s) / segments, (p.y + total * 0.5f) / total});
    }
  }
  for (int r = 0; r < rows; ++r)
    for (int s = 0; s < segments; ++s) {
      int i = base + r * (segments + 1) + s;
      AddQuad(*m, i, i + 1, i + segments + 2, i + segments + 1);
    }
  return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> Mesh::Plane(float size, int subdivisions) {
  auto m = std::make_shared<Mesh>();
  AddGrid(*m, subdivisions, subdivisions, [&](float u, float v) {
    return PN{{(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}};
  });
  return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Mesh::Quad(float size) {
  auto m = std::make_shared<Mesh>();
  AddGrid(*m, 1, 1, [&](float u, float v) {
    return PN{{(u - 0.5f) * size, (v - 0.5f) * size, 0}, {0, 0, -1}};
  });
  return Finish(m, "Quad");
}

std::shared_ptr<Mesh> Mesh::BuiltIn(std::string_view shape) {
  // Renamed before the lookup so that both names share one cache entry.
  if (shape == "Box") shape = "Cube";
  static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
  auto it = cache.find(shape);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (shape == "Cube")
    m = Box();
  else if (shape == "Sphere")
    (m = Sphere())->coarse = Sphere(0.5f, 8, 6);
  else if (shape == "Cylinder")
    (m = Cylinder())->coarse = Cylinder(0.5f, 2, 8);
  else if (shape == "Cone")
    (m = Cone())->coarse = Cone(0.5f, 1, 8);
  else if (shape == "Capsule")
    (m = Capsule())->coarse = Capsule(0.5f, 2, 8, 2);
  else if (shape == "Plane")
    m = Plane();
  else if (shape == "Quad")
    m = Quad();
  // Unknown names are not cached. The cache holds its meshes until the program ends, and editing
  // one changes it for every user.
  if (m) cache.emplace(std::string(shape), m);
  return m;
}

}  // namespace ws
