// A scene with meshes, mesh colliders, a rope and particles run through the headless
// backend, as the runner runs it without a window: no GL context exists (this test
// links no window backend), the frames still carry the rope's lines and the particles'
// quads, meshes never get a GPU copy and the scene is never culled for drawing. Mesh
// colliders find their meshes through the render side (a built-in shape by name, the
// renderer's mesh on their object).
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRope.h"
#include "platform/render/FrameInput.h"
#include "platform/render/Graphics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/headless/HeadlessBackend.h"
#include "platform/scene/SceneFiles.h"

using namespace ws;

namespace {
const char* kScene = R"({
  "name": "RopeYard",
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 4, -12]},
     "components": [{"type": "Camera"}]},
    {"name": "Sun", "transform": {"eulerAngles": [50, 30, 0]}, "components": [{"type": "Light"}]},
    {"name": "Ground", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Plane"}},
                                      {"type": "MeshCollider"}]},
    {"name": "Sign", "transform": {"position": [0, 1, 3]},
     "components": [{"type": "MeshCollider", "fields": {"mesh": "Quad"}}]},
    {"name": "Crane", "transform": {"position": [0, 8, 0]}, "children": [
      {"name": "Hook", "transform": {"position": [0, -3, 0]},
       "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere"}},
                      {"type": "SphereCollider"}, {"type": "Rigidbody"}]}],
     "components": [{"type": "PhysicsRope", "fields": {"load": "/Crane/Hook", "segments": 10}}]},
    {"name": "Hose", "transform": {"position": [2, 3, 0], "eulerAngles": [-60, 0, 0]},
     "components": [{"type": "ParticleSystem",
                     "fields": {"emission": {"rateOverTime": 40}, "startLifetime": 5}}]}
  ]
})";

// Builds every frame it is handed, as a window backend does.
struct BuildingBackend : RenderBackend {
  int renderers = 0;  // in the last frame built
  void DrawFrame(const FrameRequest& r) override {
    r.Build();
    renderers = Graphics::stats().renderers;
  }
  TexturePtr Capture(const FrameRequest&) override { return nullptr; }
};

struct HeadlessRun : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Log::ClearHistory();
    SceneFiles::Install();
    Graphics::SetStats({});
  }
  void TearDown() override {
    Graphics::SetBackend(nullptr);
    Engine::Reset();
  }
  void LoadScene() {
    const std::string path = ::testing::TempDir() + "/RopeYard.json";
    std::ofstream(path) << kScene;
    ASSERT_TRUE(SceneManager::LoadScene(path));
  }
};

TEST_F(HeadlessRun, SceneWithMeshesRopeAndParticlesRunsAndSubmitsAsDrawnRunsDo) {
  struct Row {
    const char* name;
    bool window;  // a backend that builds and draws frames, else the headless one
  } rows[] = {{"headless", false}, {"building backend", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    BuildingBackend window;
    Graphics::SetBackend(r.window ? &window : nullptr);  // as the runner sets one
    const uint64_t headlessBefore = HeadlessBackend::Shared().framesTaken();
    LoadScene();
    for (int i = 0; i < 60; ++i) Engine::Get().RunFrame(1 / 60.0f);

    EXPECT_EQ(HeadlessBackend::Shared().framesTaken() - headlessBefore, r.window ? 0u : 60u);
    const FrameRequest last = Graphics::lastFrame();
    EXPECT_EQ(last.lines->size(), 10u) << "the rope's segments";
    GameObject* hoseObject = GameObject::Find("Hose");
    ASSERT_NE(hoseObject, nullptr);
    const auto* hose = hoseObject->GetComponent<ParticleSystem>();
    EXPECT_GT(hose->particleCount(), 20);
    EXPECT_EQ(last.billboards->size(), static_cast<size_t>(hose->particleCount()));
    // Only a backend that draws has the scene culled and batched.
    EXPECT_EQ(Graphics::stats().renderers, r.window ? 2 : 0);
    EXPECT_EQ(window.renderers, r.window ? 2 : 0);
    EXPECT_EQ(Graphics::CaptureNow(), nullptr);
    for (const char* name : {"Ground", "Hook"}) {
      GameObject* go = GameObject::Find(name);
      ASSERT_NE(go, nullptr) << name;
      EXPECT_EQ(go->GetComponent<MeshRenderer>()->mesh->gpuId, 0u) << name;
    }
    for (const LogEntry& e : Log::History()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
  }
}

TEST_F(HeadlessRun, MeshCollidersTakeTheRenderSidesMeshes) {
  Graphics::SetBackend(nullptr);
  LoadScene();
  Engine::Get().RunFrame(1 / 60.0f);
  auto* ground = GameObject::Find("Ground");
  EXPECT_EQ(ground->GetComponent<MeshCollider>()->sharedMesh,
            ground->GetComponent<MeshRenderer>()->mesh)
      << "the mesh drawn on its object";
  EXPECT_EQ(GameObject::Find("Sign")->GetComponent<MeshCollider>()->sharedMesh,
            Mesh::BuiltIn("Quad"))
      << "the renderer's shared built-in shape";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, ground);
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject->name, "Sign");
  EXPECT_NEAR(hit.distance, 3, 1e-4f);
}

}  // namespace
