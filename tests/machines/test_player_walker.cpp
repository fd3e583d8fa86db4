// The player on foot in a tiny headless world: a capsule body on a slab with a wall
// ahead, walking and looking by script axes, one fixed step per frame.
#include <gtest/gtest.h>

#include "game/machines/PlayerWalker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace ws;

namespace {

constexpr float kStep = 0.02f;

struct WalkerTest : ::testing::Test {
  PlayerWalker* walker = nullptr;
  Transform* eyes = nullptr;

  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    Log::SetEchoToStderr(false);
    SceneManager::CreateScene("Test");
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0, 1.5f, 6});
    wall->AddComponent<BoxCollider>()->size = {20, 3, 0.2f};

    GameObject* player = GameObject::Create("Player");
    player->transform().SetPosition({0, 1, 0});
    player->AddComponent<Rigidbody>()->mass = 80;
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    walker = player->AddComponent<PlayerWalker>();
    eyes = &GameObject::Create("Eyes")->transform();
    walker->view = eyes;
    Steps(50);
  }
  void TearDown() override { Engine::Reset(); }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(kStep);
  }
  Vector3 At() const { return walker->transform().position(); }
};

TEST_F(WalkerTest, WalksAtItsSpeedAndStopsAtAWall) {
  const Vector3 start = At();
  Input::SetAxis("Vertical", 1);
  Steps(50);
  EXPECT_NEAR(At().z - start.z, walker->walkSpeed * 1.0f, 0.2f);
  EXPECT_NEAR(At().x, start.x, 0.01f);
  Steps(200);  // 8 s more would carry it 28 m: the wall stands 6 m out
  EXPECT_LT(At().z, 6 - 0.1f - 0.3f);
  EXPECT_GT(At().z, 5);
  EXPECT_GT(At().y, 0.5f);  // still standing on the slab, not over the wall
  // The camera sits at the eyes.
  EXPECT_NEAR(glm::distance(eyes->position(), At() + Vector3(0, walker->eyeHeight, 0)), 0, 1e-4);
}

TEST_F(WalkerTest, LooksByDragAndWalksWhereItFaces) {
  Input::SetAxis("Mouse X", 450);  // 90 degrees at 0.2 per pixel, in one frame
  Steps(1);
  Input::SetAxis("Mouse X", 0);
  EXPECT_NEAR(walker->yaw(), 90, 1e-3);
  Input::SetAxis("Mouse Y", -1000);  // far past the limit
  Steps(1);
  Input::SetAxis("Mouse Y", 0);
  EXPECT_FLOAT_EQ(walker->pitch(), walker->maxPitch);
  const Vector3 start = At();
  Input::SetAxis("Vertical", 1);
  Steps(50);
  EXPECT_GT(At().x - start.x, 3);  // facing +x now
  EXPECT_NEAR(At().z, start.z, 0.05f);
  EXPECT_NEAR(glm::dot(eyes->forward(), Vector3(1, 0, 0)), std::cos(glm::radians(60.0f)), 1e-3);
}

TEST_F(WalkerTest, CannotLeaveTheWorld) {
  walker->worldMin = {-3, -10, -3};
  walker->worldMax = {3, 50, 3};
  Input::SetAxis("Vertical", -1);
  Input::SetAxis("Horizontal", -1);
  Steps(300);
  EXPECT_GE(At().x, -3.01f);
  EXPECT_GE(At().z, -3.01f);
  EXPECT_GT(At().y, 0.5f);
  Input::SetAxis("Vertical", 0);
  Input::SetAxis("Horizontal", 0);
  walker->transform().SetPosition({0, -20, 0});  // fell through
  Steps(2);
  EXPECT_NEAR(glm::distance(At(), Vector3(0, 1, 0)), 0, 0.1f);
}

}  // namespace
