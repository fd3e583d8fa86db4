// Frames of the two levels wired from the scripted helpers, offscreen with the real GL
// backend at 1280 x 720, as the player sees them (the level's template, its view, the
// sun's shadows). BM_InspectionLevelFrame: level 19 while the buggy drives a circle
// through the site (checkpoint triggers, the foreman's animator, the spinning beacon).
// BM_SafetyLevelFrame: level 20 while the crane slews and luffs and the buggy circles
// (rope and hook physics, the drop zone's triggers). Iterations wait for the GL
// pipeline; the CPU column counts every thread of the process.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/LevelBench.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/sdl/RenderApp.h"

using namespace ws;

namespace {

// The gameplay scene's camera, sun and ground, and the level's template on them.
bool BuildLevel(benchmark::State& state, const char* level) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder"), false;
  std::string error;
  if (!RenderApp::OpenWindow({.offscreen = true, .width = 1280, .height = 720, .vsync = false},
                             &error)) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return false;
  }
  bench::OpenLevelWorld();
  GameObject* ground = GameObject::Create("Ground");
  auto* plane = ground->AddComponent<MeshRenderer>();
  plane->mesh = Mesh::BuiltIn("Plane");
  plane->SetSharedMaterial(Material::Create({0.54f, 0.58f, 0.62f, 1}));
  ground->transform().SetLocalScale({4, 1, 4});
  ground->AddComponent<BoxCollider>()->size = {10, 0.1f, 10};
  if (!Instantiate(level, Vector3(0), Quaternion(1, 0, 0, 0))) {
    state.SkipWithError("the level template did not build");
    return false;
  }
  for (int i = 0; i < 3; ++i) Engine::Get().RunFrame(1 / 60.0f);
  RenderApp::FinishGpu();
  return true;
}

void Finish(benchmark::State& state) {
  for (const char* axis : {"Vertical", "Horizontal", "MCBody", "MCBoom"}) Input::SetAxis(axis, 0);
  bench::CloseDrawnLevel(state);
}

void BM_InspectionLevelFrame(benchmark::State& state) {
  if (!BuildLevel(state, "Level19")) return;
  Input::SetAxis("Vertical", 1);
  Input::SetAxis("Horizontal", 0.4f);  // a wide circle through the yard
  for (auto _ : state) {
    Engine::Get().RunFrame(1 / 60.0f);
    RenderApp::FinishGpu();
  }
  Finish(state);
}
BENCHMARK(BM_InspectionLevelFrame)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_SafetyLevelFrame(benchmark::State& state) {
  if (!BuildLevel(state, "Level20")) return;
  Input::SetAxis("Vertical", 1);
  Input::SetAxis("Horizontal", 0.4f);
  int frame = 0;
  for (auto _ : state) {
    const float dir = (frame / 240) % 2 ? -1.0f : 1.0f;  // 4 s each way
    Input::SetAxis("MCBody", dir);
    Input::SetAxis("MCBoom", dir);
    Engine::Get().RunFrame(1 / 60.0f);
    RenderApp::FinishGpu();
    ++frame;
  }
  Finish(state);
}
BENCHMARK(BM_SafetyLevelFrame)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
