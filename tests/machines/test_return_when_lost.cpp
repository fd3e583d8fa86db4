// A load that falls off the site, or stays out of the level's box long enough, comes
// back to its start pose at rest; a held load (no body) or one that only wanders out
// for a moment stays where it is. A tiny headless world, one fixed step per frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/machines/ReturnWhenLost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace ws;

namespace {

constexpr float kStep = 0.02f;

struct ReturnTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    Log::SetEchoToStderr(false);
    SceneManager::CreateScene("Test");
  }
  void TearDown() override { Engine::Reset(); }
  static void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / kStep + 0.5f); ++i) Engine::Get().RunFrame(kStep);
  }
};

}  // namespace

TEST_F(ReturnTest, LostLoadsComeBackAtRestAndOthersStay) {
  const Vector3 start{2, 1, 3};
  struct Row {
    const char* name;
    bool gravity;
    bool body;
    Vector3 moveTo;  // where the load is put after Start (world)
    float wait;      // seconds then
    bool returned;
  };
  const Row rows[] = {
      {"falls off the site", true, true, start, 2.0f, true},
      {"outside the box long enough", false, true, {40, 1, 3}, 3.2f, true},
      {"outside the box for a moment", false, true, {40, 1, 3}, 2.5f, false},
      {"far along an axis the box does not limit", false, true, {2, 1, 300}, 4, false},
      {"held: no body of its own", true, false, {2, -20, 3}, 4, false},
      {"resting on the site", false, true, {5, 1, 5}, 4, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Physics::SetGravity(r.gravity ? Vector3(0, -9.81f, 0) : Vector3(0));
    GameObject* yard = GameObject::Create("Yard");
    GameObject* load = GameObject::Create("Load");
    load->transform().SetParent(&yard->transform(), false);
    load->transform().SetPosition(start);
    load->transform().SetEulerAngles({0, 30, 0});
    load->AddComponent<BoxCollider>();
    Rigidbody* body = r.body ? load->AddComponent<Rigidbody>() : nullptr;
    auto* lost = load->AddComponent<ReturnWhenLost>();
    lost->minY = -5;
    lost->boxCenter = {0, 5, 0};
    lost->boxSize = {30, 20, 0};
    lost->outsideTime = 3;
    int returns = 0;
    lost->onReturn.AddListener([&] { ++returns; });
    Seconds(0.1f);                                  // Start has taken the pose
    GameObject* hook = GameObject::Create("Hook");  // somewhere else the load may hang
    load->transform().SetParent(&hook->transform(), true);
    load->transform().SetPosition(r.moveTo);
    if (body) body->SetVelocity({0, 0, 0});
    Log::ClearHistory();
    Seconds(r.wait);

    EXPECT_EQ(returns, r.returned ? 1 : 0);
    if (!r.returned) continue;
    // Back under the parent it started under, with its heading; Return puts it exactly
    // at its start and at rest.
    EXPECT_EQ(load->transform().parent(), &yard->transform());
    EXPECT_NEAR(load->transform().eulerAngles().y, 30, 1e-3);
    ASSERT_FALSE(Log::History().empty());
    EXPECT_EQ(Log::History().back().text, "/Yard/Load: lost, put back at its start");
    lost->Return();
    EXPECT_NEAR(glm::distance(load->transform().position(), start), 0, 1e-4);
    EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-4);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0, 1e-4);
  }
}
