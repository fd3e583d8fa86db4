// Farm chore benchmarks: whole frames of level 14 (the template as the game builds it)
// while the sower throws seed, drawn at 1280 x 720 through SDL's offscreen driver (Mesa
// llvmpipe on machines without a GPU). The seeding button is held, so a throw of 200
// seeds leaves the hand every 0.75 s; each live seed is one ray against the physics
// world per frame until it lands on a row or the ground. Each iteration waits for the
// GL pipeline; the CPU column is every thread of the process, the rasteriser's too.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneFiles.h"
#include "platform/sdl/RenderApp.h"

using namespace ws;

namespace {

void BM_SeedingThrowFrame(benchmark::State& state) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder");
  std::string error;
  if (!RenderApp::OpenWindow({.offscreen = true, .width = 1280, .height = 720, .vsync = false},
                             &error))
    return state.SkipWithError("no offscreen GL context");
  Engine::Reset();
  Physics::ResetSettings();
  Log::SetEchoToStderr(false);
  SceneFiles::Install();
  SceneManager::CreateScene("Bench");
  // The gameplay scene's camera and sun; the level's view places the camera.
  GameObject* cam = GameObject::Create("GamePlayCamera");
  cam->tag = "GamePlayCam";
  cam->AddComponent<Camera>()->fieldOfView = 55;
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->transform().SetEulerAngles({50, -35, 0});
  sun->shadows = state.range(0) != 0;
  GameObject* level = Instantiate("Level14");
  if (!level) return state.SkipWithError("the level template did not build");
  GameObject* grip = GameObject::FindByPath("/Level14/Sower/RightHand/Grip");
  ParticleSystem* seeds = grip ? grip->GetComponent<ParticleSystem>() : nullptr;
  if (!seeds) return state.SkipWithError("no seed hand");

  Input::SetAxis("Seeding", 1);
  // Into the first throw: the seeds leave the hand 0.5 s after the press.
  for (int i = 0; i < 36; ++i) Engine::Get().RunFrame(1 / 60.0f);
  RenderApp::FinishGpu();
  int64_t particles = 0, peak = 0;
  for (auto _ : state) {
    Engine::Get().RunFrame(1 / 60.0f);
    RenderApp::FinishGpu();
    particles += seeds->particleCount();
    peak = std::max<int64_t>(peak, seeds->particleCount());
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["seeds"] =
      static_cast<double>(particles) / static_cast<double>(state.iterations());
  state.counters["peak"] = static_cast<double>(peak);
  state.SetLabel(RenderApp::rendererDescription());
  Input::SetAxis("Seeding", 0);
  Engine::Reset();
}
BENCHMARK(BM_SeedingThrowFrame)
    ->ArgNames({"shadows"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()  // CPU: every thread of the process, the rasteriser's too
    ->UseRealTime();

}  // namespace
