// Painting drawn for real (SDL's offscreen driver): every stroke uploads only the
// rectangle of decal pixels it changed, and the picture on screen is the one a whole
// upload of the same pixels gives.
#include <gtest/gtest.h>

#include <string>

#include "game/chores/PaintAbleObject.h"
#include "game/chores/PainterObject.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/RenderApp.h"

using namespace ws;

namespace {

constexpr float kFrame = 1 / 60.0f;

struct OffscreenPaint : ::testing::Test {
  static void SetUpTestSuite() {
    std::string error;
    opened = RenderApp::OpenWindow({.offscreen = true, .width = 320, .height = 240}, &error);
    openError = error;
  }
  static void TearDownTestSuite() { RenderApp::CloseWindow(); }
  void SetUp() override {
    ASSERT_TRUE(opened) << openError;
    Engine::Reset();
    Physics::ResetSettings();
    Log::SetEchoToStderr(false);
    SceneManager::CreateScene("Test");
  }
  void TearDown() override { Engine::Reset(); }
  static inline bool opened = false;
  static inline std::string openError;

  // A 1 m quad facing the camera 1 m away, unlit so colours stay exact, with a
  // size x size decal of `wrap`; and the roller in front of it.
  void Build(int size, TextureWrapMode wrap, FilterMode filter) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.1f, 0.2f, 0.6f, 1};
    cam->transform().SetPosition({0, 0, -0.9f});
    surface = GameObject::Create("Wall");
    surface->tag = "Wall";
    auto* r = surface->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Quad();
    auto m = Material::Create();
    m->lit = false;
    m->mainTexture = Texture::Create(2, 2, {0.95f, 0.55f, 0.1f, 1});  // the finished colour
    auto decal = Texture::Create(size, size);
    decal->wrapMode = wrap;
    decal->filterMode = filter;
    // A primer with a pattern, so misplaced rows or columns would show.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        decal->SetPixel32(x, y, {uint8_t(90 + x % 7 * 20), uint8_t(90 + y % 5 * 25), 120, 255});
    decal->Apply();
    m->SetTexture("_DecalTex", decal);
    r->SetSharedMaterial(m);
    surface->AddComponent<MeshCollider>();
    surface->AddComponent<PaintAbleObject>();
    GameObject* tool = GameObject::Create("Roller");
    tool->transform().SetEulerAngles({-90, 0, 0});  // up axis away from the wall
    tool->transform().SetPosition({5, 5, 5});       // nowhere near it yet
    painter = tool->AddComponent<PainterObject>();
    painter->ToPaint = surface;
    Engine::Get().RunFrame(kFrame);  // start, first (whole) upload
  }
  // One frame with the tool in front of pixel (x, y) of the decal.
  void Stroke(int x, int y) {
    const float size = static_cast<float>(decal()->width());
    painter->transform().SetPosition({(x + 0.5f) / size - 0.5f, (y + 0.5f) / size - 0.5f, -0.5f});
    Engine::Get().RunFrame(kFrame);
  }
  TexturePtr decal() const {
    return surface->GetComponent<MeshRenderer>()->material()->GetTexture("_DecalTex");
  }
  static uint64_t Bytes() { return Graphics::textureUploads().bytes; }

  GameObject* surface = nullptr;
  PainterObject* painter = nullptr;
};

TEST_F(OffscreenPaint, RectangleUploadsShowWhatAWholeUploadShows) {
  struct Row {
    const char* name;
    TextureWrapMode wrap;
    FilterMode filter;
  };
  const Row rows[] = {
      {"clamped, point sampled", TextureWrapMode::Clamp, FilterMode::Point},
      {"repeated, bilinear", TextureWrapMode::Repeat, FilterMode::Bilinear},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Build(64, r.wrap, r.filter);
    TexturePtr before = RenderApp::Capture();
    ASSERT_NE(before, nullptr);
    // Strokes in the middle, across each edge and a corner, and one on painted pixels.
    for (auto [x, y] : {std::pair{30, 30}, {35, 33}, {0, 20}, {63, 40}, {20, 63}, {0, 0}, {30, 30}})
      Stroke(x, y);
    EXPECT_GT(painter->countCompleted, 300);
    TexturePtr painted = RenderApp::Capture();

    // The same pixels in a texture the renderer has never seen: uploaded whole.
    TexturePtr copy = decal()->Duplicate();
    surface->GetComponent<MeshRenderer>()->material()->SetTexture("_DecalTex", copy);
    const uint64_t bytes = Bytes();
    TexturePtr whole = RenderApp::Capture();
    ASSERT_EQ(Bytes() - bytes, 64u * 64 * 4) << "the copy went up whole";

    int changed = 0, differ = 0;
    for (int y = 0; y < painted->height(); ++y)
      for (int x = 0; x < painted->width(); ++x) {
        changed += !(painted->GetPixel32(x, y) == before->GetPixel32(x, y));
        differ += !(painted->GetPixel32(x, y) == whole->GetPixel32(x, y));
      }
    EXPECT_GT(changed, 1000) << "the strokes show on screen";
    EXPECT_EQ(differ, 0) << "screen pixels that differ from a whole upload";
  }
}

TEST_F(OffscreenPaint, EachStrokeSendsOnlyTheRectangleItChanged) {
  struct Row {
    const char* name;
    TextureWrapMode wrap;
    int x, y;        // pixel under the probe
    uint64_t bytes;  // sent for this stroke
  };
  const Row rows[] = {
      {"10 x 10 in the middle", TextureWrapMode::Clamp, 512, 512, 10 * 10 * 4},
      {"the same spot again: nothing changed, nothing sent", TextureWrapMode::Clamp, 512, 512, 0},
      {"overlapping by half: the new half", TextureWrapMode::Clamp, 517, 512, 5 * 10 * 4},
      {"clamped corner: 5 x 5 texels", TextureWrapMode::Clamp, 0, 0, 5 * 5 * 4},
      // Repeat wraps the footprint to the far edge; the bounding rows span the width.
      {"repeated left edge: 10 full rows", TextureWrapMode::Repeat, 0, 300, 1024 * 10 * 4},
  };
  const uint64_t whole = 1024u * 1024 * 4;
  Build(1024, TextureWrapMode::Clamp, FilterMode::Bilinear);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    decal()->wrapMode = r.wrap;
    const uint64_t bytes = Bytes();
    Stroke(r.x, r.y);
    EXPECT_EQ(Bytes() - bytes, r.bytes);
    EXPECT_LT(Bytes() - bytes, whole);
  }
}

}  // namespace
