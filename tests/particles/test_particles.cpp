// Particle hits as the seeding and mixing chores count them, and emission switching.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/FrameInput.h"
#include "platform/render/Graphics.h"
#include "platform/render/headless/HeadlessBackend.h"

using namespace ws;

namespace {

// Records each report: frame, the other object's name and tag, and the count.
class HitLog : public Component {
 public:
  struct Report {
    int64_t frame;
    std::string name, tag;
    int count;
  };
  std::vector<Report> reports;
  void OnParticleCollision(GameObject& other, int count) override {
    reports.push_back({Time::frameCount(), other.name, other.tag, count});
  }
};
WORKSITE_COMPONENT(HitLog)

struct Particles : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    SceneManager::CreateScene("Test");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(0.02f);
  }
  ParticleSystem* System() {
    GameObject* go = GameObject::Create("Seeds");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emission.enabled = false;
    ps->startSpeed = 10;
    ps->spread = 5;
    ps->gravityModifier = 0;
    ps->startLifetime = 3;
    go->AddComponent<HitLog>();
    return ps;
  }
  GameObject* Target(const char* name, const char* tag, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>()->size = {3, 3, 1};
    go->AddComponent<HitLog>();
    return go;
  }
};

TEST_F(Particles, BurstAtTaggedBoxReportsOncePerFrameWithCounts) {
  ParticleSystem* ps = System();
  GameObject* field = Target("Field", "Seedable", {0, 0, 6});
  GameObject* side = Target("Rock", "Untagged", {10, 0, 6});
  Frames(1);
  ps->Emit(200);
  Frames(60);
  const auto& sys = ps->GetComponent<HitLog>()->reports;
  ASSERT_FALSE(sys.empty());
  int total = 0;
  std::map<int64_t, int> perFrame;
  for (const auto& r : sys) {
    EXPECT_EQ(r.name, "Field");
    EXPECT_EQ(r.tag, "Seedable");
    total += r.count;
    ++perFrame[r.frame];
  }
  EXPECT_EQ(total, 200);  // every particle hit once and died there
  for (const auto& [frame, n] : perFrame) EXPECT_EQ(n, 1) << "frame " << frame;
  EXPECT_LT(sys.size(), 200u);  // grouped, not one report per particle
  // The hit object hears of it too, naming the system's object.
  const auto& hit = field->GetComponent<HitLog>()->reports;
  ASSERT_EQ(hit.size(), sys.size());
  EXPECT_EQ(hit.front().name, "Seeds");
  EXPECT_TRUE(side->GetComponent<HitLog>()->reports.empty());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, FallingBurstLandsOnAFloorFromAnyHeight) {
  // Seed falling onto a field patch: whatever height a particle's last step starts at,
  // even a hair above the surface, it lands there and none falls through.
  struct Row {
    const char* name;
    float height;  // metres from the emitter to the floor's top
  };
  const Row rows[] = {{"half a metre", 0.5f},
                      {"0.52 m", 0.52f},
                      {"a metre", 1.0f},
                      {"0.9 m", 0.9f},
                      {"1.5 m", 1.5f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    GameObject* floor = GameObject::Create("Patch");
    floor->AddComponent<BoxCollider>()->size = {4, 0.2f, 4};  // top at 0.1
    ParticleSystem* ps = System();
    ps->transform().SetPosition({0, 0.1f + r.height, 0});
    ps->transform().SetEulerAngles({90, 0, 0});  // forward points down
    ps->startSpeed = 2;
    ps->spread = 10;
    ps->gravityModifier = 1;
    Frames(1);
    ps->Emit(100);
    Frames(100);
    int landed = 0;
    for (const auto& rep : ps->GetComponent<HitLog>()->reports) landed += rep.count;
    EXPECT_EQ(landed, 100);
    EXPECT_EQ(ps->particleCount(), 0);
  }
}

TEST_F(Particles, EmissionSwitchAndRate) {
  struct Row {
    const char* name;
    bool emitting;
    int expected;
  };
  const Row rows[] = {{"on at 50 per second for 1 s", true, 50}, {"off", false, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    ParticleSystem* ps = System();
    ps->collision = false;
    ps->emission.rateOverTime = 50;
    ps->emission.enabled = r.emitting;
    Frames(50);
    EXPECT_NEAR(ps->particleCount(), r.expected, 1);
    ps->emission.enabled = false;
    Frames(200);  // all outlive their 3 s
    EXPECT_EQ(ps->particleCount(), 0);
  }
}

// Keeps the immediate quads of the frames it is asked to draw.
struct RecordingBackend : RenderBackend {
  std::vector<RenderPrimitives::BillboardItem> billboards;
  int frames = 0;
  void DrawFrame(const FrameRequest& r) override {
    ++frames;
    billboards = r.billboards ? *r.billboards : std::vector<RenderPrimitives::BillboardItem>{};
  }
  TexturePtr Capture(const FrameRequest&) override { return nullptr; }
};

// The same quads go to the backend with a window and without one: the headless backend
// takes them and draws nothing.
TEST_F(Particles, DrawnAsDotsEveryFrameWhateverTheBackend) {
  struct Row {
    const char* name;
    bool backend;
    float timeScale;
  };
  const Row rows[] = {{"drawn", true, 1}, {"drawn while paused", true, 0}, {"headless", false, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    RecordingBackend backend;
    Graphics::SetBackend(r.backend ? &backend : nullptr);  // as the runner sets one
    const uint64_t headlessBefore = HeadlessBackend::Shared().framesTaken();
    ParticleSystem* ps = System();
    ps->collision = false;
    ps->startSize = 0.2f;
    ps->endSize = 0.6f;
    ps->startColor = {1, 0, 0, 1};
    ps->endColor = {0, 0, 1, 1};
    Frames(1);
    ps->Emit(20);
    Frames(75);  // half way through their 3 s
    Time::SetTimeScale(r.timeScale);
    Frames(1);
    Time::SetTimeScale(1);
    Graphics::SetBackend(nullptr);
    const std::vector<RenderPrimitives::BillboardItem>& quads = *Graphics::lastFrame().billboards;
    ASSERT_EQ(quads.size(), 20u);
    EXPECT_EQ(HeadlessBackend::Shared().framesTaken() - headlessBefore, r.backend ? 0u : 77u);
    EXPECT_EQ(backend.billboards.size(), r.backend ? 20u : 0u);
    for (size_t i = 0; i < 20; ++i) {
      const auto& q = quads[i];
      if (r.backend) {
        EXPECT_EQ(backend.billboards[i].position, q.position);
      }
      EXPECT_EQ(q.position, ps->particles()[i].position);
      EXPECT_NEAR(q.size, 0.4f, 0.01f);
      EXPECT_NEAR(q.color.r, 0.5f, 0.01f);
      EXPECT_NEAR(q.color.b, 0.5f, 0.01f);
      EXPECT_EQ(q.texture, nullptr);
    }
  }
}

}  // namespace
