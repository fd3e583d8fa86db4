// Painting benchmarks, offscreen with the real GL backend. BM_PaintStroke: a roller moves
// along a serpentine path over a wall with a 1024 x 1024 decal, one 10 x 10 brush stroke
// per frame; a frame then costs the probe, the footprint, and the upload of what changed,
// and the counters compare the bytes each stroke sent with what a whole upload sends.
// BM_PaintLevelFrame: a whole frame of level 16 while the player paints. Iterations wait
// for the GL pipeline; the CPU column counts every thread of the process.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/LevelBench.h"
#include "game/chores/PaintAbleObject.h"
#include "game/chores/PainterObject.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/sdl/RenderApp.h"

using namespace ws;

namespace {

constexpr int kDecal = 1024;  // texels per side

// A 4 x 4 m wall facing the camera with a primer decal; the roller in front of it.
PainterObject* BuildWall(Camera*& cam) {
  Engine::Reset();
  Physics::ResetSettings();
  Log::SetEchoToStderr(false);
  SceneManager::CreateScene("Bench");
  cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->transform().SetPosition({0, 0, -4});
  GameObject* wall = GameObject::Create("Wall");
  wall->tag = "Wall";
  wall->transform().SetLocalScale({4, 4, 1});
  auto* r = wall->AddComponent<MeshRenderer>();
  r->mesh = Mesh::Quad();
  auto m = Material::Create();
  m->mainTexture = Texture::Create(4, 4, {0.95f, 0.55f, 0.1f, 1});
  m->SetTexture("_DecalTex", Texture::Create(kDecal, kDecal, {0.7f, 0.7f, 0.68f, 1}));
  r->SetSharedMaterial(m);
  wall->AddComponent<MeshCollider>();
  wall->AddComponent<PaintAbleObject>();
  GameObject* tool = GameObject::Create("Roller");
  tool->transform().SetEulerAngles({-90, 0, 0});  // up axis away from the wall
  auto* painter = tool->AddComponent<PainterObject>();
  painter->ToPaint = wall;
  painter->calculatePercentage = false;  // paint on, never complete
  return painter;
}

// Pixel of the path at stroke n: rows 10 texels apart, 4 texels per stroke, turning at
// the edges, as a player rolls a wall lane by lane.
void PlaceOnPath(PainterObject& painter, int n) {
  const int perRow = (kDecal - 20) / 4;
  const int row = (n / perRow) % (kDecal / 10 - 2), step = n % perRow;
  const int x = 10 + (row % 2 ? perRow - 1 - step : step) * 4, y = 10 + row * 10;
  const float u = (x + 0.5f) / kDecal, v = (y + 0.5f) / kDecal;
  painter.transform().SetPosition({(u - 0.5f) * 4, (v - 0.5f) * 4, -0.5f});
}

void BM_PaintStroke(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::string error;
  if (!RenderApp::OpenWindow({.offscreen = true, .width = w, .height = h, .vsync = false}, &error))
    return state.SkipWithError(("no offscreen GL context: " + error).c_str());
  Camera* cam = nullptr;
  PainterObject* painter = BuildWall(cam);
  painter->transform().SetPosition({9, 9, 9});
  for (int i = 0; i < 3; ++i) Engine::Get().RunFrame(1 / 60.0f);  // start, whole upload
  RenderApp::FinishGpu();

  const Graphics::TextureUploads before = Graphics::textureUploads();
  const int paintedBefore = painter->countCompleted;
  int n = 0;
  for (auto _ : state) {
    PlaceOnPath(*painter, n++);
    Engine::Get().RunFrame(1 / 60.0f);
    RenderApp::FinishGpu();
  }
  const Graphics::TextureUploads after = Graphics::textureUploads();
  const double strokes = static_cast<double>(n);
  state.counters["bytes_per_stroke"] = static_cast<double>(after.bytes - before.bytes) / strokes;
  state.counters["full_bytes_per_stroke"] = static_cast<double>(kDecal) * kDecal * 4;
  state.counters["pixels_per_stroke"] = (painter->countCompleted - paintedBefore) / strokes;
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(RenderApp::rendererDescription());
  Engine::Reset();
  RenderApp::CloseWindow();
}
// A small window leaves the stroke and its upload; the level's size adds the drawing.
BENCHMARK(BM_PaintStroke)
    ->ArgNames({"w", "h"})
    ->Args({64, 64})
    ->Args({1280, 720})
    ->MeasureProcessCPUTime()  // CPU: every thread of the process, the rasteriser's too
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// One frame of level 16 as the player sees it (the level's template, its view, the sun's
// shadows, 1280 x 720): the roller rolls up and down the left wall, painting each frame.
void BM_PaintLevelFrame(benchmark::State& state) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder");
  std::string error;
  if (!RenderApp::OpenWindow({.offscreen = true, .width = 1280, .height = 720, .vsync = false},
                             &error))
    return state.SkipWithError(("no offscreen GL context: " + error).c_str());
  bench::OpenLevelWorld();
  auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
  ground->mesh = Mesh::BuiltIn("Plane");
  ground->SetSharedMaterial(Material::Create({0.54f, 0.58f, 0.62f, 1}));
  ground->transform().SetLocalScale({4, 1, 4});
  GameObject* level = Instantiate("Level16", Vector3(0), Quaternion(1, 0, 0, 0));
  if (!level) return state.SkipWithError("the level template did not build");
  auto* painter =
      level->transform().Find("Tool/Roller")->gameObject().GetComponent<PainterObject>();
  painter->calculatePercentage = false;  // the wall never completes under the benchmark
  for (int i = 0; i < 3; ++i) Engine::Get().RunFrame(1 / 60.0f);
  RenderApp::FinishGpu();
  const uint64_t bytes = Graphics::textureUploads().bytes;
  int frame = 0;
  for (auto _ : state) {
    Input::SetAxis("Vertical", (frame / 120) % 2 ? -1.0f : 1.0f);  // 2 s up, 2 s down
    Input::SetAxis("Horizontal", (frame / 240) % 2 ? -0.25f : 0.25f);
    Engine::Get().RunFrame(1 / 60.0f);
    RenderApp::FinishGpu();
    ++frame;
  }
  Input::SetAxis("Vertical", 0);
  Input::SetAxis("Horizontal", 0);
  state.counters["bytes_per_frame"] =
      static_cast<double>(Graphics::textureUploads().bytes - bytes) / frame;
  bench::CloseDrawnLevel(state);
}
BENCHMARK(BM_PaintLevelFrame)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
