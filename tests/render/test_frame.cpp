// What a frame hands to the backend: the active camera, culling, batching by mesh and
// material, and the headless Render phase that drops the UI list without drawing.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameInput.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/headless/HeadlessBackend.h"

using namespace ws;

namespace {
struct FrameTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    SceneManager::CreateScene("Test");
  }
  Camera* MakeCamera(const char* name, float depth) {
    auto* c = GameObject::Create(name)->AddComponent<Camera>();
    c->depth = depth;
    c->transform().SetPosition({0, 0, -10});
    return c;
  }
  MeshRenderer* MakeRenderer(MeshPtr mesh, MaterialPtr mat, Vector3 at) {
    auto* r = GameObject::Create("R")->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(mat));
    r->transform().SetPosition(at);
    return r;
  }
};
}  // namespace

TEST_F(FrameTest, ActiveCameraIsTheEnabledOneWithHighestDepth) {
  EXPECT_EQ(Camera::active(), nullptr);
  Camera* low = MakeCamera("Low", -1);
  Camera* high = MakeCamera("High", 5);
  Camera* mid = MakeCamera("Mid", 2);
  EXPECT_EQ(Camera::active(), high);
  high->SetEnabled(false);
  EXPECT_EQ(Camera::active(), mid);
  mid->gameObject().SetActive(false);
  EXPECT_EQ(Camera::active(), low);
  high->SetEnabled(true);
  EXPECT_EQ(Camera::active(), high);
  DestroyImmediate(&high->gameObject());
  EXPECT_EQ(Camera::active(), low);

  // main() prefers cameras tagged MainCamera.
  Camera* tagged = MakeCamera("Tagged", -3);
  tagged->gameObject().tag = "MainCamera";
  EXPECT_EQ(Camera::main(), tagged);
  EXPECT_EQ(Camera::active(), low);
}

TEST_F(FrameTest, WorldToScreenPointCentresWhatTheCameraLooksAt) {
  Camera* cam = MakeCamera("Cam", 0);
  Vector3 p = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(p.x, Screen::width() / 2.0f, 0.01f);
  EXPECT_NEAR(p.y, Screen::height() / 2.0f, 0.01f);
  EXPECT_NEAR(p.z, 10, 1e-4f);
  Vector3 right = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_GT(right.x, p.x);
  EXPECT_GT(right.y, p.y) << "screen y grows upwards";
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0) << "behind the camera";
  Ray ray = cam->ScreenPointToRay({right.x, right.y});
  Vector3 onPlane = ray.origin + ray.direction * ((0 - ray.origin.z) / ray.direction.z);
  EXPECT_NEAR(onPlane.x, 1, 1e-3f);
  EXPECT_NEAR(onPlane.y, 1, 1e-3f);
}

TEST_F(FrameTest, BatchesByMeshAndTexturesAndCullsOutsideTheView) {
  MakeCamera("Cam", 0);
  MeshPtr cube = Mesh::BuiltIn("Cube"), sphere = Mesh::BuiltIn("Sphere");
  auto red = Material::Create({1, 0, 0, 1}), blue = Material::Create({0, 0, 1, 1});
  auto glass = Material::Create({1, 1, 1, 0.4f});
  auto textured = Material::Create();
  textured->mainTexture = Texture::Create(2, 2);
  // Colour differences alone stay in one batch (colour travels per instance).
  MakeRenderer(cube, red, {0, 0, 0});
  MakeRenderer(cube, blue, {2, 0, 0});
  MakeRenderer(cube, red, {-2, 0, 0});
  MakeRenderer(sphere, red, {0, 2, 0});
  MakeRenderer(cube, textured, {0, -2, 0});
  MakeRenderer(cube, glass, {0, 0, 3});
  MakeRenderer(cube, glass, {0, 0, -3});
  MakeRenderer(cube, red, {0, 0, -30});  // behind the camera
  MakeRenderer(cube, red, {500, 0, 0});  // far to the side
  MeshRenderer* off = MakeRenderer(cube, red, {0, 1, 0});
  off->SetEnabled(false);

  FrameInput frame;
  BuildFrame(frame, 1280, 720, nullptr, nullptr, nullptr);
  EXPECT_EQ(Graphics::stats().renderers, 9);
  EXPECT_EQ(Graphics::stats().visible, 7);
  ASSERT_EQ(frame.opaque.size(), 3u);  // cubes, textured cubes, spheres
  int cubes = 0;
  for (const DrawBatch& b : frame.opaque)
    if (b.mesh == cube.get() && !b.mainTexture) cubes = b.instanceCount;
  EXPECT_EQ(cubes, 3);
  // Transparent instances are drawn far to near (instances draw in order).
  ASSERT_EQ(frame.transparent.size(), 1u);
  ASSERT_EQ(frame.transparent[0].instanceCount, 2u);
  const InstanceData* glassy = &frame.instances[frame.transparent[0].firstInstance];
  EXPECT_GT(glassy[0].model[3].z, glassy[1].model[3].z);
  EXPECT_FLOAT_EQ(glassy[0].color.a, 0.4f);
  EXPECT_TRUE(frame.shadowCasters.empty()) << "no light, no shadow pass";

  auto* light = GameObject::Create("Sun")->AddComponent<Light>();
  light->transform().SetEulerAngles({50, 30, 0});
  BuildFrame(frame, 1280, 720, nullptr, nullptr, nullptr);
  ASSERT_TRUE(frame.hasLight);
  EXPECT_NEAR(glm::length(frame.lightDirection), 1, 1e-5f);
  EXPECT_LT(frame.lightDirection.y, 0) << "pitched down, light travels downwards";
  int casters = 0;
  for (const DrawBatch& b : frame.shadowCasters) casters += b.instanceCount;
  EXPECT_GE(casters, 5) << "opaque renderers in view cast shadows";
  light->shadows = false;
  BuildFrame(frame, 1280, 720, nullptr, nullptr, nullptr);
  EXPECT_TRUE(frame.shadowCasters.empty());
}

// Opaque batches go nearest first by their far side: a ground that everything stands on
// comes last although its centre is nearer than the things on it, and within a batch
// the nearer instance comes first.
TEST_F(FrameTest, OpaqueBatchesGoNearestFirstByTheirFarSide) {
  MakeCamera("Cam", 0)->transform().SetPosition({0, 2, -6});
  auto grey = Material::Create({0.5f, 0.5f, 0.5f, 1}), red = Material::Create({1, 0, 0, 1});
  MeshRenderer* ground = MakeRenderer(Mesh::BuiltIn("Cube"), grey, {0, -0.5f, 0});
  ground->transform().SetLocalScale({100, 1, 100});
  MeshPtr sphere = Mesh::BuiltIn("Sphere");
  MakeRenderer(sphere, red, {0, 0.5f, 6});
  MakeRenderer(sphere, red, {0, 0.5f, 3});
  MakeRenderer(Mesh::BuiltIn("Capsule"), red, {1, 0.5f, 8});

  FrameInput frame;
  BuildFrame(frame, 1280, 720, nullptr, nullptr, nullptr);
  ASSERT_EQ(frame.opaque.size(), 3u);
  EXPECT_EQ(frame.opaque[0].mesh, sphere.get()) << "the nearest far side";
  EXPECT_EQ(frame.opaque[1].mesh, Mesh::BuiltIn("Capsule").get());
  EXPECT_EQ(frame.opaque[2].mesh, ground->mesh.get()) << "the ground last";
  ASSERT_EQ(frame.opaque[0].instanceCount, 2u);
  EXPECT_FLOAT_EQ(frame.instances[frame.opaque[0].firstInstance].model[3].z, 3);
}

// Tiling is per draw call, so textured materials that tile differently never share one;
// untextured materials ignore their tiling and keep batching by mesh alone.
TEST_F(FrameTest, TexturedMaterialsThatTileDifferentlyAreSeparateBatches) {
  MakeCamera("Cam", 0);
  MeshPtr cube = Mesh::BuiltIn("Cube");
  TexturePtr bricks = Texture::Create(2, 2);
  auto material = [&](TexturePtr tex, Vector2 scale, TextureSpace space) {
    auto m = Material::Create();
    m->mainTexture = tex;
    m->textureScale = scale;
    m->textureSpace = space;
    return m;
  };
  MakeRenderer(cube, material(bricks, {1, 1}, TextureSpace::Mesh), {0, 0, 0});
  MakeRenderer(cube, material(bricks, {1, 1}, TextureSpace::Mesh), {1, 0, 0});
  MakeRenderer(cube, material(bricks, {2, 1}, TextureSpace::Mesh), {2, 0, 0});
  MakeRenderer(cube, material(bricks, {2, 1}, TextureSpace::World), {-1, 0, 0});
  MakeRenderer(cube, material(nullptr, {3, 3}, TextureSpace::World), {-2, 0, 0});
  MakeRenderer(cube, material(nullptr, {1, 1}, TextureSpace::Mesh), {0, 1, 0});

  FrameInput frame;
  BuildFrame(frame, 1280, 720, nullptr, nullptr, nullptr);
  struct Row {
    const char* name;
    bool textured;
    Vector2 scale;
    bool world;
    uint32_t instances;
  };
  const Row rows[] = {{"mesh x1", true, {1, 1}, false, 2},
                      {"mesh x2", true, {2, 1}, false, 1},
                      {"world x2", true, {2, 1}, true, 1},
                      {"untextured", false, {1, 1}, false, 2}};
  ASSERT_EQ(frame.opaque.size(), std::size(rows));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int found = 0;
    for (const DrawBatch& b : frame.opaque)
      if ((b.mainTexture != nullptr) == row.textured && b.textureScale == row.scale &&
          b.worldUv == row.world) {
        ++found;
        EXPECT_EQ(b.instanceCount, row.instances);
      }
    EXPECT_EQ(found, 1);
  }
}

TEST_F(FrameTest, HeadlessRenderPhaseDropsTheUiListAndKeepsItForInspection) {
  ASSERT_EQ(Graphics::backend(), &HeadlessBackend::Shared());
  UiDrawList::Current().AddQuad({{10, 10, 50, 20}, {0, 0, 1, 1}, Color::White(), nullptr}, 3);
  UiDrawList::Current().AddText({nullptr, 18, "Play", Color::Black(), {0, 0, 100, 30}});
  Engine::Get().RunFrame(1 / 60.0f);
  EXPECT_TRUE(UiDrawList::Current().empty());
  ASSERT_EQ(UiDrawList::LastFrame().items.size(), 2u);
  EXPECT_EQ(UiDrawList::LastFrame().items[0].sortingOrder, 3);
  EXPECT_EQ(std::get<UiText>(UiDrawList::LastFrame().items[1].shape).text, "Play");
  Engine::Get().RunFrame(1 / 60.0f);
  EXPECT_TRUE(UiDrawList::LastFrame().empty());
}

// The camera is 10 m from the origin with a 60° view 720 px high, so a unit sphere's
// radius covers 16 px on screen at 19.5 m.
TEST_F(FrameTest, CoarseStandInIsDrawnWhereTheObjectIsSmallOnScreen) {
  MakeCamera("Cam", 0);
  MeshPtr sphere = Mesh::BuiltIn("Sphere");
  ASSERT_TRUE(sphere->coarse);
  EXPECT_LT(sphere->coarse->triangleCount(), sphere->triangleCount() / 2);
  EXPECT_NEAR(sphere->boundingRadius(), 0.5f, 1e-4f);
  struct Case {
    float z, scale, threshold;
    bool coarse;
  } cases[] = {
      {0, 1, 16, false},   // 31 px
      {40, 1, 16, true},   // 6 px
      {40, 4, 16, false},  // 25 px: scale counts
      {40, 1, 0, false},   // switched off
      {8, 1, 16, false},   // 17 px, just over
      {11, 1, 16, true},   // 15 px, just under
  };
  auto* light = GameObject::Create("Sun")->AddComponent<Light>();
  light->transform().SetEulerAngles({50, 30, 0});
  MeshRenderer* r = MakeRenderer(sphere, Material::Create(), {});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "z " << c.z << " scale " << c.scale << " threshold " << c.threshold);
    r->transform().SetPosition({0, 0, c.z});
    r->transform().SetLocalScale(Vector3(c.scale));
    RenderSettings::Get().coarseBelowPixels = c.threshold;
    FrameInput frame;
    BuildFrame(frame, 1280, 720, nullptr, nullptr, nullptr);
    ASSERT_EQ(frame.opaque.size(), 1u);
    EXPECT_EQ(frame.opaque[0].mesh, c.coarse ? sphere->coarse.get() : sphere.get());
    EXPECT_EQ(Graphics::stats().coarse, c.coarse ? 1 : 0);
    ASSERT_EQ(frame.shadowCasters.size(), 1u);
    EXPECT_EQ(frame.shadowCasters[0].mesh, sphere->coarse.get())
        << "shadows always use the stand-in";
  }
}

// At 1280 x 720 with a 60° view: straight down every row is ground colour; looking up,
// none; level, the rows whose rays all point down by more than a slope of -1/6: about
// 209, as the rays out at the sides are shallower (the middle column alone would allow
// 254); pitched down by 40°, more of them.
TEST_F(FrameTest, SkyLeavesTheRowsThatShowOnlyItsGroundColourToTheClear) {
  Camera* cam = MakeCamera("Cam", 0);
  auto rows = [&](float pitch) {
    cam->transform().SetEulerAngles({pitch, 25, 0});
    FrameInput frame;
    BuildFrame(frame, 1280, 720, nullptr, nullptr, nullptr);
    return frame.skyGroundRows;
  };
  EXPECT_EQ(rows(90), 720);
  EXPECT_EQ(rows(-60), 0);
  int level = rows(0), down = rows(40);
  EXPECT_NEAR(level, 209, 3);
  EXPECT_GT(down, level);
  EXPECT_LT(down, 720);
  cam->clearFlags = CameraClearFlags::SolidColor;
  EXPECT_EQ(rows(90), 0) << "no sky, nothing to leave";
}
