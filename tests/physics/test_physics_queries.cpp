// Ray casts through the component layer: texture coordinates on mesh colliders, layer
// masks, rays starting inside colliders, colliders following code-moved transforms.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"

using namespace ws;

namespace {

struct PhysicsQueries : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    SceneManager::CreateScene("Test");
  }
};

TEST_F(PhysicsQueries, MeshColliderReportsTextureCoordinateAtHit) {
  struct Row {
    const char* name;
    const char* mesh;
    Vector3 origin, direction;
    Vector2 uv;
  };
  // Built-in quad: 1 m facing -z, uv = (x + 0.5, y + 0.5). Cube faces map the whole
  // texture: +x face u along +z, +y face u along +x and v along +z, -z face u along +x.
  const Row rows[] = {
      {"quad centre", "Quad", {0, 0, -2}, {0, 0, 1}, {0.5f, 0.5f}},
      {"quad lower left", "Quad", {-0.45f, -0.3f, -2}, {0, 0, 1}, {0.05f, 0.2f}},
      {"quad upper right", "Quad", {0.4f, 0.45f, -2}, {0, 0, 1}, {0.9f, 0.95f}},
      {"cube -z face", "Cube", {0.25f, -0.1f, -2}, {0, 0, 1}, {0.75f, 0.4f}},
      {"cube +x face", "Cube", {2, 0.3f, -0.2f}, {-1, 0, 0}, {0.3f, 0.8f}},
      {"cube +y face", "Cube", {-0.1f, 2, 0.35f}, {0, -1, 0}, {0.4f, 0.85f}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    // Placed, turned and scaled: the hit is mapped back into the mesh's frame.
    GameObject* go = GameObject::Create("Surface");
    go->tag = "Paintable";
    const Quaternion turn = EulerToQuaternion({0, 30, 0});
    go->transform().SetPosition({3, 1, 2});
    go->transform().SetRotation(turn);
    go->transform().SetLocalScale({2, 2, 2});
    go->AddComponent<MeshCollider>()->sharedMesh = Mesh::BuiltIn(r.mesh);
    Engine::Get().RunFrame(0.02f);
    RaycastHit hit;
    const Vector3 origin = go->transform().TransformPoint(r.origin);
    ASSERT_TRUE(Physics::Raycast(origin, turn * r.direction, hit, 10));
    EXPECT_EQ(hit.transform, &go->transform());
    EXPECT_EQ(hit.collider->gameObject().tag, "Paintable");
    EXPECT_NEAR(hit.textureCoord.x, r.uv.x, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, r.uv.y, 1e-4f);
  }
}

TEST_F(PhysicsQueries, MasksInsideStartsAndMovedColliders) {
  GameObject* near = GameObject::Create("Near");
  near->AddComponent<SphereCollider>()->radius = 1;
  GameObject* far = GameObject::Create("Far");
  far->transform().SetPosition({0, 0, 10});
  far->AddComponent<BoxCollider>();
  Engine::Get().RunFrame(0.02f);
  RaycastHit hit;

  // Starting inside Near: only Far is seen.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject, far);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  // From outside, Near is first unless its layer is masked or it is on "Ignore Raycast".
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 2}, hit));
  EXPECT_EQ(hit.gameObject, near);
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  near->layer = LayerMask::NameToLayer("Water");
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, Physics::Infinity,
                               ~LayerMask::GetMask({"Water"})));
  EXPECT_EQ(hit.gameObject, far);
  near->layer = LayerMask::NameToLayer("Ignore Raycast");
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject, far);
  near->layer = 0;

  // Moved by code between steps: the ray sees it where it is now.
  far->transform().SetPosition({0, 0, 20});
  near->transform().SetPosition({5, 0, 0});
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject, far);
  EXPECT_NEAR(hit.point.z, 19.5f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 20));

  // A disabled collider is not hit.
  far->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}));
}

}  // namespace
