// The mobile-crane template as levels use it, in a headless world with a ground: the
// poses a player can reach must look right (the boom clears the driver's cab at its
// lower limit; a held load rests on the ground rather than sinking into it).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/machines/AttachOnCollision.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/Template.h"

using namespace ws;

namespace {

constexpr float kStep = 0.02f;

struct CraneTemplateTest : ::testing::Test {
  GameObject* crane = nullptr;

  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    SceneFiles::Install();
    SceneManager::CreateScene("Site");
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {80, 1, 80};
    std::string error;
    Template crane_template = Template::Load("MobileCrane", error);
    ASSERT_TRUE(crane_template) << error;
    crane = Instantiate(crane_template, nullptr);
    ASSERT_NE(crane, nullptr);
  }
  void TearDown() override {
    for (const char* axis : {"MCBody", "MCBoom", "MCRope", "MCArm"}) Input::SetAxis(axis, 0);
    Engine::Reset();
  }
  static void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i)
      Engine::Get().RunFrame(kStep);
  }
  Transform& Part(const char* path) const {
    GameObject* go = GameObject::FindByPath(std::string("/MobileCrane/") + path);
    EXPECT_NE(go, nullptr) << path;
    return go->transform();
  }
};

// True when some point of the top face of `box`'s world bounds lies inside the
// (turned) unit box of `part`: a sample grid over the face, in the part's own frame.
bool TopFaceInside(const Bounds& box, const Transform& part) {
  constexpr int kGrid = 24;
  for (int i = 0; i <= kGrid; ++i)
    for (int j = 0; j <= kGrid; ++j) {
      const Vector3 world{box.min().x + box.size().x * i / kGrid, box.max().y,
                          box.min().z + box.size().z * j / kGrid};
      const Vector3 local = part.InverseTransformPoint(world);
      if (std::abs(local.x) <= 0.5f && std::abs(local.y) <= 0.5f && std::abs(local.z) <= 0.5f)
        return true;
    }
  return false;
}

}  // namespace

TEST_F(CraneTemplateTest, BoomAtItsLowerLimitClearsTheDriversCab) {
  Input::SetAxis("MCBoom", -1);
  Run(40);  // far longer than the boom needs from any angle to its limit
  Input::SetAxis("MCBoom", 0);
  const float angle = Part("Body/Boom").localEulerAngles().x;
  EXPECT_NEAR(angle, 4, 0.5f) << "the boom stops at its lower limit";
  for (const char* boomPart : {"Body/Boom/Base", "Body/Boom/StripeL", "Body/Boom/StripeR"})
    for (MeshRenderer* cab :
         Part("Truck/DriverCab").gameObject().GetComponentsInChildren<MeshRenderer>()) {
      SCOPED_TRACE(std::string(boomPart) + " over " + cab->gameObject().name);
      EXPECT_FALSE(TopFaceInside(cab->bounds(), Part(boomPart)));
    }
}

TEST_F(CraneTemplateTest, AHeldLoadRestsOnTheGroundInsteadOfSinking) {
  const Vector3 hook = Part("Hook").position();
  GameObject* load = GameObject::Create("Pipes");
  load->tag = "Load";
  load->transform().SetPosition({hook.x, 0.9f, hook.z});
  auto* box = load->AddComponent<BoxCollider>();
  box->size = {1.5f, 0.9f, 2.0f};
  box->center = {0, -0.45f, 0};
  GameObject* shape = GameObject::Create("Shape");
  shape->transform().SetParent(&load->transform(), false);
  shape->transform().SetLocalPosition({0, -0.45f, 0});
  shape->transform().SetLocalScale({1.5f, 0.9f, 2.0f});
  shape->AddComponent<MeshRenderer>()->mesh = Mesh::BuiltIn("Cube");
  auto* hookLogic = Part("Hook").gameObject().GetComponent<AttachOnCollision>();
  ASSERT_NE(hookLogic, nullptr);

  Input::SetAxis("MCRope", 1);  // down onto the load, and on down for a long while
  Run(12);
  ASSERT_EQ(hookLogic->picked.get(), load) << "the hook took the load on its way down";
  const float lowest = shape->GetComponent<MeshRenderer>()->bounds().min().y;
  EXPECT_GE(lowest, -0.02f) << "the load stops on the ground";
  EXPECT_LE(lowest, 0.3f) << "and the hook does bring it down onto it";
  Input::SetAxis("MCRope", 0);
}
