// Excavator benchmark: one frame of level 7 in the middle of its mission, built from its
// template as the game does (the excavator with its stretched cylinders, the spoil heap
// of dynamic clods, the first truck with a bucketful already in its bed). The excavator
// keeps working through the loop: dig into the heap, raise and swing over the truck,
// swing back, over and over, so the joints, the bucket's contacts, the clods' physics
// and the rods all run every frame. BM_ExcavatorLevel07Frame is headless (no drawing);
// BM_ExcavatorLevel07RenderedFrame draws each frame at 1280 x 720 through SDL's
// offscreen driver from the level's own view, lit and shadowed, and waits for the GL
// pipeline (CPU: every thread of the process, the software rasteriser's included).
#include <benchmark/benchmark.h>

#include <string>

#include "game/machines/ExcavatorControl.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneFiles.h"
#include "platform/sdl/RenderApp.h"

using namespace ws;

namespace {

constexpr float kFrame = 1.0f / 60;

// One work cycle of about 11 s, as the level's solution plays it: the input for each
// moment of the cycle.
void Cycle(float t) {
  const bool dig = t < 4.7f;
  const bool raise = t >= 4.8f && t < 9.5f;
  const bool slewOut = t >= 4.8f && t < 6.8f;
  const bool slewBack = t >= 9.6f && t < 11.6f;
  Input::SetAxis("ExcvatorArm", dig || t >= 10.6f ? -1.0f : raise ? 1.0f : 0.0f);
  Input::SetAxis("ExcvatorBody", slewOut ? -1.0f : slewBack ? 1.0f : 0.0f);
}

// Builds level 7 on a ground with the gameplay camera and the sun, and plays one work
// cycle, so the first truck holds a bucketful. Returns the cycle time reached, or a
// negative value (and the reason in `error`) when the level did not come up so.
float Level07MidMission(std::string& error) {
  Engine::Reset();
  Physics::ResetSettings();
  Log::SetEchoToStderr(false);
  SceneFiles::Install();
  SceneManager::CreateScene("Bench");
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetLocalScale({4, 1, 4});
  auto* plane = ground->AddComponent<MeshRenderer>();
  plane->mesh = Mesh::BuiltIn("Plane");
  plane->SetSharedMaterial(Material::Create({0.54f, 0.58f, 0.62f, 1}));
  auto* floor = ground->AddComponent<BoxCollider>();
  floor->size = {10, 0.1f, 10};
  floor->center = {0, -0.05f, 0};
  GameObject* cam = GameObject::Create("GamePlayCamera");
  cam->tag = "GamePlayCam";
  cam->AddComponent<Camera>()->fieldOfView = 55;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles({50, -35, 0});
  sun->AddComponent<Light>()->intensity = 1.05f;

  GameObject* level = Instantiate("Level07", Vector3(0), Quaternion(1, 0, 0, 0));
  if (!level) {
    error = "the level 7 template did not build";
    return -1;
  }
  Transform* bed = level->transform().Find("Site/Truck1/Bed");
  const int bedParts = bed ? bed->childCount() : 0;
  float t = 0;
  for (; t < 11.0f; t += kFrame) {
    Cycle(t);
    Engine::Get().RunFrame(kFrame);
  }
  if (!bed || bed->childCount() != bedParts + 1) {
    error = "the first bucketful did not reach the truck";
    return -1;
  }
  return t;
}

// The next frame of the work cycle.
void Step(float& t) {
  Cycle(t);
  Engine::Get().RunFrame(kFrame);
  t += kFrame;
  if (t >= 11.7f) t = 0;  // (the cycle ends over the heap, where it starts)
}

void BM_ExcavatorLevel07Frame(benchmark::State& state) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder");
  std::string error;
  float t = Level07MidMission(error);
  if (t < 0) return state.SkipWithError(error.c_str());
  for (auto _ : state) Step(t);
  state.SetItemsProcessed(state.iterations());
  Engine::Reset();
}
BENCHMARK(BM_ExcavatorLevel07Frame)->Unit(benchmark::kMicrosecond);

void BM_ExcavatorLevel07RenderedFrame(benchmark::State& state) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder");
  std::string error;
  if (!RenderApp::isOpen() &&
      !RenderApp::OpenWindow({.offscreen = true, .width = 1280, .height = 720, .vsync = false},
                             &error))
    return state.SkipWithError(("no offscreen GL context: " + error).c_str());
  float t = Level07MidMission(error);
  if (t < 0) return state.SkipWithError(error.c_str());
  RenderApp::FinishGpu();
  for (auto _ : state) {
    Step(t);
    RenderApp::FinishGpu();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(RenderApp::rendererDescription());
  Engine::Reset();
}
BENCHMARK(BM_ExcavatorLevel07RenderedFrame)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
