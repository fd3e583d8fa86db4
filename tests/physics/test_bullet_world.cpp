// The Bullet backend on its own: contact pairing rules, ray casts with texture
// coordinates, and the rope under a heavy load.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/bullet/BulletWorld.h"

namespace ws::bullet {
namespace {

// Drives the physics world directly, without engine or game objects, in fixed steps of 0.02 s.
// Small helpers build shape and object descriptions; each test creates its own world from them,
// keeps the returned ids, and reads contacts, poses, ray hits or rope state back through those
// ids. The quad and cube meshes carry texture coordinates that follow from the position on a face,
// so the ray cast results can be worked out by hand.
ShapeDesc Box(Vector3 half, Vector3 center = Vector3(0)) {
  ShapeDesc s;
  s.kind = ShapeKind::Box;
  s.halfExtents = half;
  s.center = center;
  return s;
}

ObjectDesc Desc(Motion m, bool trigger = false, bool hasBody = false, int owner = 0) {
  ObjectDesc d;
  d.motion = m;
  d.trigger = trigger;
  d.hasBody = hasBody;
  // Most rows below leave both objects at owner 0 and still expect contact, so 0 does not count as
  // a shared owner; two objects with 7 do.
  d.owner = owner;
  return d;
}

// The quaternion takes w first, so this is no rotation.
Pose At(Vector3 p) { return {p, Quaternion(1, 0, 0, 0)}; }

// A unit quad in the z = 0 plane facing -z, texture (0,0) at its lower left corner.
std::shared_ptr<MeshData> Quad() {
  // Both triangles wind so that the right-hand rule gives +z, opposite to the -z normal. The
  // cube's faces keep the same relation, and a ray from behind must miss.
  return MeshData::Build({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}},
                         std::vector<Vector3>(4, Vector3(0, 0, -1)),
                         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 2, 0, 2, 3});
}

// A unit cube with each face mapped to the full texture: u along `u`, v along `v`.
struct Face {
  // For each face below, the cross product of u and v is -n; for the first, x cross y is +z while
  // n is -z. A changed face must keep this, or its winding no longer matches the quad's.
  Vector3 n, u, v;
};
const Face kFaces[] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};
std::shared_ptr<MeshData> Cube() {
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> indices;
  for (const Face& f : kFaces) {
    // The corners are not shared between faces, because normals and texture coordinates differ
    // there: 6 faces give 24 vertices and 36 indices.
    uint32_t base = static_cast<uint32_t>(vertices.size());
    for (Vector2 c : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
      // Corner (1, 0) of the first face becomes (0.5, -0.5, -0.5): half a unit out along n, half
      // along u and minus half along v.
      vertices.push_back(f.n * 0.5f + f.u * (c.x - 0.5f) + f.v * (c.y - 0.5f));
      normals.push_back(f.n);
      uv.push_back(c);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  }
  return MeshData::Build(vertices, normals, uv, indices);
}

ShapeDesc MeshShape(std::shared_ptr<MeshData> m) {
  ShapeDesc s;
  s.kind = ShapeKind::Mesh;
  s.mesh = std::move(m);
  return s;
}

const auto kAll = [](ObjectId, int) { return true; };

// Which object of a pair comes first in a contact is not fixed, so both orders are accepted.
bool Touching(const World& w, ObjectId a, ObjectId b) {
  std::vector<Contact> contacts;
  w.CollectContacts(contacts);
  for (const Contact& c : contacts)
    if ((c.a == a && c.b == b) || (c.a == b && c.b == a)) return true;
  return false;
}

TEST(BulletWorld, PairsOnlyWhatTheContactRulesReport) {
  struct Row {
    const char* name;
    ObjectDesc mover, other;
    bool touching;
  };
  const Row rows[] = {
      {"dynamic on static", Desc(Motion::Dynamic, false, true), Desc(Motion::Static), true},
      {"static trigger, static collider", Desc(Motion::Static), Desc(Motion::Static, true), false},
      {"kinematic body in static trigger", Desc(Motion::Kinematic, false, true),
       Desc(Motion::Static, true), true},
      {"kinematic on static, solid", Desc(Motion::Kinematic, false, true), Desc(Motion::Static),
       false},
      {"same owner", Desc(Motion::Dynamic, false, true, 7), Desc(Motion::Static, true, true, 7),
       false},
      {"layers masked out",
       [] {
         ObjectDesc d = Desc(Motion::Dynamic, false, true);
         d.group = 2;
         // All bits but 4, the group of the other object. The mover's mask alone has to rule out
         // the pair, as the other's mask keeps its default.
         d.mask = ~4;
         return d;
       }(),
       [] {
         ObjectDesc d = Desc(Motion::Static, true);
         d.group = 4;
         return d;
       }(),
       false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    World w;
    ObjectId other = w.Create(r.other, At({0, 0, 0}), {Box({2, 0.5f, 2})});
    // The other box ends at y = 0.5 and this one starts at 0.4, so they overlap by 0.1 from the
    // beginning, and pairs that never move can be judged too.
    ObjectId mover = w.Create(r.mover, At({0, 0.9f, 0}), {Box({0.5f, 0.5f, 0.5f})});
    // In these 0.2 s a freely falling box drops only about 0.2 m and still overlaps, so a missing
    // contact comes from the rules and not from distance.
    for (int i = 0; i < 10; ++i) w.Step(0.02f);
    EXPECT_EQ(Touching(w, mover, other), r.touching);
  }
}

TEST(BulletWorld, BoxRestsOnGroundAndCompoundChildIsNamed) {
  World w;
  // Its top face lies at y = 0, so the body below rests with its origin at 0.5, the half height of
  // its lower box.
  ObjectId ground = w.Create(Desc(Motion::Static), At({0, -0.5f, 0}), {Box({10, 0.5f, 10})});
  // Two children: the lower one (index 1) is the one touching the ground.
  ObjectId body = w.Create(Desc(Motion::Dynamic, false, true), At({0, 2, 0}),
                           {Box({0.25f, 0.25f, 0.25f}, {0, 1, 0}), Box({0.5f, 0.5f, 0.5f})});
  for (int i = 0; i < 60; ++i) w.Step(0.02f);
  EXPECT_NEAR(w.GetPose(body).position.y, 0.5f, 0.03f);
  std::vector<Contact> contacts;
  w.CollectContacts(contacts);
  ASSERT_FALSE(contacts.empty());
  for (const Contact& c : contacts) {
    // The body may be either side of the contact, and its child index is on the same side.
    int bodyChild = c.a == body ? c.childA : c.childB;
    EXPECT_EQ(c.a == ground || c.b == ground, true);
    EXPECT_EQ(bodyChild, 1);
  }
  // Once asleep on the static ground, the pair is no longer reported (it cannot change).
  for (int i = 0; i < 200; ++i) w.Step(0.02f);
  // The empty list below proves something only if the body really sleeps.
  ASSERT_FALSE(w.IsAwake(body));
  // Emptied so that contacts from the first collection cannot be taken for new ones.
  contacts.clear();
  w.CollectContacts(contacts);
  EXPECT_TRUE(contacts.empty());
}

TEST(BulletWorld, RaycastTextureCoordinates) {
  struct Row {
    const char* name;
    bool cube;
    Vector3 origin, direction;
    bool hit;
    Vector2 uv;
  };
  // Rays are given in the mesh's own frame. On the quad, the texture coordinate is the position
  // plus 0.5: (-0.4, -0.3) gives (0.1, 0.2). The cube's right face has u along z and v along y, so
  // a hit at y = -0.2, z = 0.3 gives (0.8, 0.3).
  const Row rows[] = {
      {"quad centre", false, {0, 0, -2}, {0, 0, 1}, true, {0.5f, 0.5f}},
      {"quad near lower left", false, {-0.4f, -0.3f, -2}, {0, 0, 1}, true, {0.1f, 0.2f}},
      {"quad upper triangle", false, {-0.25f, 0.25f, -2}, {0, 0, 1}, true, {0.25f, 0.75f}},
      {"quad from behind", false, {0, 0, 2}, {0, 0, -1}, false, {}},
      {"cube front", true, {0.2f, 0.1f, -3}, {0, 0, 1}, true, {0.7f, 0.6f}},
      {"cube right", true, {3, -0.2f, 0.3f}, {-1, 0, 0}, true, {0.8f, 0.3f}},
      {"cube top", true, {-0.3f, 3, 0.4f}, {0, -1, 0}, true, {0.2f, 0.9f}},
      {"from inside the cube", true, {0, 0, 0}, {0, 0, 1}, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    World w;
    // Offset and turned by 90 degrees about y, so the mesh frame matters.
    Quaternion turn = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));
    Vector3 at(5, 1, -2);
    ObjectId mesh =
        w.Create(Desc(Motion::Static), {at, turn}, {MeshShape(r.cube ? Cube() : Quad())});
    RayHit hit;
    // The origin is turned and moved like the mesh, the direction only turned, so the expected
    // coordinates stay those of the untransformed mesh.
    bool got = w.Raycast(at + turn * r.origin, turn * r.direction, 10, kAll, hit);
    ASSERT_EQ(got, r.hit);
    if (!got) continue;
    EXPECT_EQ(hit.object, mesh);
    EXPECT_NEAR(hit.uv.x, r.uv.x, 1e-4f);
    EXPECT_NEAR(hit.uv.y, r.uv.y, 1e-4f);
    // Every ray meets its face squarely, so the world-space normal must point straight back along
    // it.
    EXPECT_NEAR(glm::dot(hit.normal, turn * r.direction), -1, 1e-4f);
  }
}

TEST(BulletWorld, RayStartingInsideAPrimitivePassesThroughIt) {
  World w;
  ObjectId around = w.Create(Desc(Motion::Static), At({0, 0, 0}), {Box({1, 1, 1})});
  ObjectId beyond = w.Create(Desc(Motion::Static), At({0, 0, 5}), {Box({1, 1, 1})});
  RayHit hit;
  ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 20, kAll, hit));
  EXPECT_EQ(hit.object, beyond);
  // The far box is centred at z = 5 with half size 1, so its near face is at 4.
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  // From outside, the near box is hit first; a filter can still skip it.
  ASSERT_TRUE(w.Raycast({0, 0, -5}, {0, 0, 1}, 20, kAll, hit));
  EXPECT_EQ(hit.object, around);
  // Refusing the near box must let the ray go on to the one behind it, not end the cast.
  ASSERT_TRUE(w.Raycast(
      {0, 0, -5}, {0, 0, 1}, 20, [&](ObjectId id, int) { return id != around; }, hit));
  EXPECT_EQ(hit.object, beyond);
  // The near face is 4 away from this origin and the ray is only 2 long.
  EXPECT_FALSE(w.Raycast({0, 0, -5}, {0, 0, 1}, 2, kAll, hit));
}

TEST(BulletWorld, ShortRayStartingJustOutsideASurfaceHitsIt) {
  // A particle's step: a few centimetres long, starting a hair above a floor.
  World w;
  ObjectId floor = w.Create(Desc(Motion::Static), At({0, 0, 0}), {Box({1, 0.1f, 1})});
  struct Row {
    const char* name;
    float gap;     // metres between the origin and the top face
    float length;  // of the ray
    bool hits;
  };
  const Row rows[] = {
      {"half a millimetre", 0.0005f, 0.03f, true}, {"a millimetre", 0.001f, 0.06f, true},
      {"half a centimetre", 0.005f, 0.03f, true},  {"a centimetre", 0.01f, 0.1f, true},
      {"three centimetres", 0.03f, 0.05f, true},   {"ends short of it", 0.04f, 0.03f, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RayHit hit;
    // The floor's top is at y = 0.1, so the gap is also the expected hit distance. In the last row
    // the gap of 0.04 exceeds the length of 0.03.
    const bool got = w.Raycast({0.3f, 0.1f + r.gap, 0.2f}, {0, -1, 0}, r.length, kAll, hit);
    ASSERT_EQ(got, r.hits);
    if (!got) continue;
    EXPECT_EQ(hit.object, floor);
    EXPECT_NEAR(hit.distance, r.gap, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);
  }
  // A face just behind the origin, or the one it starts on, is not hit.
  RayHit hit;
  EXPECT_FALSE(w.Raycast({0.3f, 0.11f, 0.2f}, {0, 1, 0}, 1, kAll, hit));
  EXPECT_FALSE(w.Raycast({0.3f, 0.1f, 0.2f}, {0, 1, 0}, 1, kAll, hit));
}

TEST(BulletWorld, RopeHoldsHeavyLoadThroughExtensionAndHaulIn) {
  World w;
  ObjectDesc load = Desc(Motion::Dynamic, false, true);
  load.mass = 100;
  const Vector3 top(0, 20, 0);
  ObjectId hook = w.Create(load, At({0.5f, 15, 0}), {Box({0.3f, 0.3f, 0.3f})});
  // The load end is at the top of the box, (0.5, 15.3, 0), about 4.73 m from the anchor, so the 5
  // m rope starts slightly slack.
  RopeId rope = w.CreateRope(kNone, top, hook, {0, 0.3f, 0}, 5, 30);
  float length = 5;
  float worstStretch = 0;
  // 60 s: pay out to 15 m in small increments, hold, haul in to 2 m, hold.
  for (int step = 0; step < 3000; ++step) {
    float t = step * 0.02f;
    if (t < 20)
      length = std::min(15.0f, length + 0.02f * 1.0f);
    else if (t >= 30 && t < 50)
      length = std::max(2.0f, length - 0.02f * 1.0f);
    w.SetRopeLength(rope, length);
    // Swing the top now and then, as a trolley would.
    Vector3 anchor = top + Vector3(std::sin(t * 0.5f) * 2, 0, 0);
    // With no object given, the anchor is a point in the world, and it has to be set again
    // whenever it moves.
    w.SetRopeAnchor(rope, kNone, anchor);
    w.Step(0.02f);
    Pose p = w.GetPose(hook);
    // Needed apart from the stretch check: std::max keeps the old value when the new one is not a
    // number, so a broken simulation would go unnoticed there.
    ASSERT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y)) << "t=" << t;
    // Starting from 0, this ignores slack, where the span is shorter than the rope, and keeps only
    // the worst stretch.
    worstStretch = std::max(worstStretch, w.ropeSpan(rope) - length);
  }
  EXPECT_FLOAT_EQ(w.ropeLength(rope), 2);
  EXPECT_LT(worstStretch, 0.15f);
  EXPECT_NEAR(w.ropeSpan(rope), 2, 0.1f);
  EXPECT_LT(glm::length(w.linearVelocity(hook)), 3.0f);
  std::vector<Vector3> points;
  w.GetRopePoints(rope, points);
  // 30 segments have 31 end points, the first at the anchor. The anchor swings only in x, so its
  // height stays that of the top.
  ASSERT_EQ(points.size(), 31u);
  EXPECT_NEAR(points.front().y, top.y, 1e-4f);
  for (const Vector3& p : points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(BulletWorld, RebuildKeepsPoseVelocityAndRope) {
  World w;
  ObjectId body =
      w.Create(Desc(Motion::Dynamic, false, true), At({0, 10, 0}), {Box({0.5f, 0.5f, 0.5f})});
  RopeId rope = w.CreateRope(kNone, {0, 12, 0}, body, {0, 0, 0}, 2, 4);
  w.SetLinearVelocity(body, {1, 0, 0});
  Pose before = w.GetPose(body);
  ObjectDesc heavier = Desc(Motion::Dynamic, false, true);
  heavier.mass = 40;
  // Both the mass and the shapes change, and the added box hangs below the origin. The pose read
  // back must not shift, and the body's id and the rope tied to it must stay valid.
  w.Rebuild(body, heavier, {Box({0.5f, 0.5f, 0.5f}), Box({0.5f, 0.5f, 0.5f}, {0, -1, 0})});
  EXPECT_NEAR(glm::distance(w.GetPose(body).position, before.position), 0, 1e-5f);
  EXPECT_NEAR(w.linearVelocity(body).x, 1, 1e-5f);
  for (int i = 0; i < 200; ++i) w.Step(0.02f);
  // Without the rope the body would have dropped far beyond this in the 4 s, so the bound shows
  // that it still hangs.
  EXPECT_LT(w.ropeSpan(rope), 2.05f);
}

}  // namespace
}  // namespace ws::bullet
