// Transform conventions: Euler order and read-back, re-parenting, directions.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using namespace ws;

namespace {
// Every test starts from a reset engine with one new scene to create its objects in.
struct TransformTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    SceneManager::CreateScene("Test");
  }
};
// The default tolerance suits positions and unit vectors; angles in degrees are compared with a
// looser 1e-3.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST_F(TransformTest, EulerReadBackIsNormalisedTo0To360) {
  struct Row {
    Vector3 in, out;
  };
  // Whole turns drop out: -10 reads back as 350, and 720 + 15 as 15.
  const Row rows[] = {
      {{0, -10, 0}, {0, 350, 0}},   {{-10, 0, 0}, {350, 0, 0}},     {{0, 0, -90}, {0, 0, 270}},
      {{30, 45, 60}, {30, 45, 60}}, {{0, 720 + 15, 0}, {0, 15, 0}},
  };
  Transform& t = GameObject::Create("A")->transform();
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.in.x << "," << r.in.y << "," << r.in.z);
    t.SetLocalEulerAngles(r.in);
    ExpectNear(t.localEulerAngles(), r.out, 1e-3f);
  }
}

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
  Transform& t = GameObject::Create("A")->transform();
  t.SetLocalEulerAngles({90, 90, 0});
  // Pitch down 90 (x), then turn 90 about world y: forward points down.
  ExpectNear(t.forward(), {0, -1, 0});
  // The pitch leaves right at +x, then the turn about y takes it to -z. With the order swapped,
  // forward would end at +x instead of pointing down.
  ExpectNear(t.right(), {0, 0, -1});
  t.SetLocalEulerAngles({0, 90, 0});
  ExpectNear(t.forward(), {1, 0, 0});  // left-handed: +90 about y turns z toward x
  t.SetLocalEulerAngles({0, 0, 90});
  ExpectNear(t.right(), {0, 1, 0});
  // q = qy * qx * qz
  Quaternion q = EulerToQuaternion({20, 30, 40});
  Quaternion manual =
      AngleAxis(30, {0, 1, 0}) * AngleAxis(20, {1, 0, 0}) * AngleAxis(40, {0, 0, 1});
  // The dot product of unit quaternions is 1 only for the same rotation with the same sign; q and
  // -q would give -1.
  EXPECT_NEAR(glm::dot(q, manual), 1.0f, 1e-5f);
}

TEST_F(TransformTest, ReparentKeepingOrNotKeepingWorldPose) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  struct Row {
    const char* name;
    bool keep;
    Vector3 local;
    Vector3 world;
    Vector3 scale;
  };
  // Keeping the world pose: (1,0,0) - (10,0,0) = (-9,0,0), turned back by 90 gives (0,0,-9), and
  // halved for the parent's scale (0,0,-4.5). Keeping local values: (1,0,0) doubles to (2,0,0),
  // turns to (0,0,-2), and moves to (10,0,-2).
  const Row rows[] = {
      {"keeps world pose", true, {0, 0, -4.5f}, {1, 0, 0}, {0.5f, 0.5f, 0.5f}},
      {"keeps local values", false, {1, 0, 0}, {10, 0, -2}, {1, 1, 1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Transform& child = GameObject::Create("Child")->transform();
    child.SetPosition({1, 0, 0});
    child.SetParent(&parent->transform(), r.keep);
    ExpectNear(child.localPosition(), r.local);
    ExpectNear(child.position(), r.world);
    ExpectNear(child.localScale(), r.scale);
    // In the other row the child takes on the parent's turn and scale, so these values would not
    // hold.
    if (r.keep) {
      ExpectNear(child.eulerAngles(), {0, 0, 0}, 1e-3f);
      ExpectNear(child.lossyScale(), {1, 1, 1});
    }
  }
}

TEST_F(TransformTest, DirectionVersusVectorConversion) {
  Transform& t = GameObject::Create("A")->transform();
  t.SetLocalScale({2, 3, 4});
  t.SetEulerAngles({0, 90, 0});
  ExpectNear(t.TransformDirection({0, 0, 1}), {1, 0, 0});
  // Scale applies before rotation: z grows to 4, then turns to x. A direction ignores scale and
  // keeps length 1.
  ExpectNear(t.TransformVector({0, 0, 1}), {4, 0, 0});
  ExpectNear(t.InverseTransformPoint(t.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, RotateSelfVersusWorld) {
  Transform& t = GameObject::Create("A")->transform();
  t.SetEulerAngles({0, 0, 90});
  t.Rotate({0, 1, 0}, 90, Space::Self);  // about its own up, which points to -x
  ExpectNear(t.forward(), {0, 1, 0});
  // Rotate adds to the current rotation, so the starting pose is set again.
  t.SetEulerAngles({0, 0, 90});
  t.Rotate({0, 1, 0}, 90, Space::World);
  ExpectNear(t.forward(), {1, 0, 0});
}
