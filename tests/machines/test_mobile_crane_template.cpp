// The mobile-crane template as levels use it, in a headless world with a ground: the
// poses a player can reach must look right (the boom clears the driver's cab at its
// lower limit; a held load rests on the ground rather than sinking into it).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "game/machines/AttachOnCollision.h"
#include "game/machines/HookSlings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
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

// A load of level 1 as the level describes it (its colliders, body and shapes; the
// level's other components are not part of this test), written as a template file.
GameObject* LevelOneLoad(const std::string& name, Vector3 at) {
  std::string text, error;
  std::string levelFile;
  EXPECT_TRUE(Template::ResolvePath("Level01", levelFile, error)) << error;
  std::ifstream file(levelFile);
  text.assign(std::istreambuf_iterator<char>(file), {});
  JsonParseResult level = ParseJson(text);
  EXPECT_TRUE(level.ok()) << level.error;
  // Depth-first search by name.
  std::function<const Value*(const Value&)> find = [&](const Value& o) -> const Value* {
    if (const Value* n = o.find("name"); n && n->isString() && n->asString() == name) return &o;
    if (const Value* kids = o.find("children"))
      for (const Value& k : kids->asArray())
        if (const Value* hit = find(k)) return hit;
    return nullptr;
  };
  const Value* found = find(level.value);
  EXPECT_NE(found, nullptr) << name;
  if (!found) return nullptr;
  Value load = *found;
  std::function<void(Value&)> strip = [&](Value& o) {
    if (Value* comps = o.find("components")) {
      ValueArray kept;
      for (const Value& c : comps->asArray()) {
        const std::string& type = c.find("type")->asString();
        if (type == "BoxCollider" || type == "Rigidbody" || type == "MeshRenderer")
          kept.push_back(c);
      }
      *comps = Value(kept);
    }
    if (Value* kids = o.find("children"))
      for (Value& k : kids->asArray()) strip(k);
  };
  strip(load);
  // Placed at `at`, and loaded beside the crane as a scene of its own.
  ValueObject transform;
  transform.emplace_back("position", Value(ValueArray{Value(at.x), Value(at.y), Value(at.z)}));
  *load.find("transform") = Value(transform);
  ValueObject scene;
  scene.emplace_back("name", Value("LevelOne" + name));
  scene.emplace_back("objects", Value(ValueArray{load}));
  const std::string path = ::testing::TempDir() + "/LevelOne" + name + ".json";
  std::ofstream(path) << ToJson(Value(scene));
  EXPECT_TRUE(SceneManager::LoadScene(path, LoadSceneMode::Additive));
  return GameObject::Find(name);
}

// Each of level 1's loads, lowered onto the ground and on down for a long while: it is
// picked, rests on the ground without sinking, the hook stays above it, the slings run
// from the hook to its top (a spreader over the container) and HOOK UP lifts it at once,
// however long HOOK DN was held.
struct LoadRow {
  const char* name;
  float height;  // metres from the load's bottom to its origin (its top)
  int legs;      // slings from the hook
  int spreader;  // beams of a spreader frame
};

struct LevelOneLoads : CraneTemplateTest, ::testing::WithParamInterface<LoadRow> {};

TEST_P(LevelOneLoads, RestOnTheGroundUnderTheHookAndLiftAtOnce) {
  const LoadRow& row = GetParam();
  const Vector3 hook = Part("Hook").position();
  GameObject* load = LevelOneLoad(row.name, {hook.x, row.height, hook.z});
  ASSERT_NE(load, nullptr);
  load->GetComponent<BoxCollider>()->SetEnabled(true);  // as the level does on its turn
  auto* hookLogic = Part("Hook").gameObject().GetComponent<AttachOnCollision>();
  auto* slings = Part("Hook").gameObject().GetComponent<HookSlings>();
  ASSERT_NE(slings, nullptr);
  auto bottom = [&] {
    float lowest = 1e9f;
    for (MeshRenderer* r : load->GetComponentsInChildren<MeshRenderer>())
      lowest = std::min(lowest, r->bounds().min().y);
    return lowest;
  };

  Input::SetAxis("MCRope", 1);
  Run(12);
  Input::SetAxis("MCRope", 0);
  ASSERT_EQ(hookLogic->picked.get(), load);
  EXPECT_NEAR(bottom(), 0, 0.03f) << "rests on the ground, not in it";
  const float top = load->transform().position().y;
  EXPECT_GT(Part("Hook").position().y, top) << "the hook stops over the load";

  int legs = 0, beams = 0;
  for (const HookSlings::Segment& s : slings->segments()) {
    if (s.spreader) {
      ++beams;
      continue;
    }
    ++legs;
    EXPECT_LT(glm::distance(s.a, Part("Hook/Shank").position()), 1e-3f) << "from the hook";
    EXPECT_NEAR(s.b.y, top, 0.15f) << "to the load's top";
  }
  EXPECT_EQ(legs, row.legs);
  EXPECT_EQ(beams, row.spreader);

  Input::SetAxis("MCRope", -1);
  Run(1);
  Input::SetAxis("MCRope", 0);
  EXPECT_GT(bottom(), 0.3f) << "HOOK UP lifts at once, not after hauling in idle rope";
}

INSTANTIATE_TEST_SUITE_P(Level01, LevelOneLoads,
                         ::testing::Values(LoadRow{"Pipes", 0.9f, 4, 0},
                                           LoadRow{"Bricks", 1.1f, 4, 0},
                                           LoadRow{"Container", 2.5f, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CraneTemplateTest, SlingsShowOnlyWhileALoadIsHeld) {
  auto* slings = Part("Hook").gameObject().GetComponent<HookSlings>();
  ASSERT_NE(slings, nullptr);
  Run(0.5f);
  EXPECT_TRUE(slings->segments().empty()) << "nothing on the hook";
  const Vector3 hook = Part("Hook").position();
  GameObject* load = LevelOneLoad("Pipes", {hook.x, 0.9f, hook.z});
  ASSERT_NE(load, nullptr);
  auto* hookLogic = Part("Hook").gameObject().GetComponent<AttachOnCollision>();
  Input::SetAxis("MCRope", 1);
  Run(4);
  Input::SetAxis("MCRope", 0);
  ASSERT_EQ(hookLogic->picked.get(), load);
  EXPECT_FALSE(slings->segments().empty());
  hookLogic->Detach(&load->transform());
  Run(1);
  EXPECT_TRUE(slings->segments().empty()) << "gone with the release";
}
