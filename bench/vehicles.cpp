// Vehicles benchmarks: one frame of level 17 while the player drives the site lorry (the
// level's template as the game builds it, the lorry's chase camera, the sun's shadows):
// the lorry weaves down the coned lane at speed, its six ray-cast wheels, springs and
// tyre friction in the physics step, the driver, the wheel poses and the triggers along
// the way. BM_DrivingLevelFrame draws it at 1280 x 720 offscreen (each iteration waits
// for the GL pipeline; the CPU column counts every thread of the process, the software
// rasteriser's too); BM_DrivingLevelStep runs the same frame without drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/LevelBench.h"
#include "game/machines/EnterExitVehicle.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/sdl/RenderApp.h"
#include "platform/ui/Button.h"

using namespace ws;

namespace {

// Level 17 on the yard's ground, as the gameplay scene holds it, with stand-ins for the
// menus' buttons and control groups; the player already sits in the lorry.
RaycastVehicle* BuildLevel(benchmark::State& state) {
  bench::OpenLevelWorld();
  GameObject* yard = GameObject::Create("Yard");
  auto* ground = yard->AddComponent<MeshRenderer>();
  ground->mesh = Mesh::BuiltIn("Plane");
  ground->SetSharedMaterial(Material::Create({0.54f, 0.58f, 0.62f, 1}));
  yard->transform().SetLocalScale({4, 1, 4});
  auto* floor = yard->AddComponent<BoxCollider>();
  floor->size = {10, 0.1f, 10};
  floor->center = {0, -0.05f, 0};
  GameObject* level = Instantiate("Level17", Vector3(0), Quaternion(1, 0, 0, 0));
  if (!level) {
    state.SkipWithError("the level template did not build");
    return nullptr;
  }
  GameObject* lorry = &level->transform().Find("Lorry")->gameObject();
  auto* link = lorry->GetComponent<EnterExitVehicle>();
  link->btnEnter = GameObject::Create("GetIn")->AddComponent<Button>();
  link->btnExit = GameObject::Create("GetOut")->AddComponent<Button>();
  link->fps_controls = GameObject::Create("Joystick");
  link->driving_controls = GameObject::Create("Driving");
  Engine::Get().RunFrame(1 / 60.0f);
  link->Enter();
  for (int i = 0; i < 30; ++i) Engine::Get().RunFrame(1 / 60.0f);  // settle on the springs
  return lorry->GetComponent<RaycastVehicle>();
}

// Gas while below 7 m/s, steering a slow weave; back to the lane's start before the gate.
void Drive(RaycastVehicle& lorry, int frame) {
  Input::SetAxis("Vertical", lorry.forwardSpeed() < 7 ? 1.0f : 0.0f);
  Input::SetAxis("Horizontal", (frame / 45) % 2 ? -0.3f : 0.3f);
  Transform& t = lorry.transform();
  if (t.position().z > 40) t.SetPositionAndRotation({3, 0.5f, -8}, Quaternion(1, 0, 0, 0));
}

void BM_DrivingLevelFrame(benchmark::State& state) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder");
  std::string error;
  if (!RenderApp::OpenWindow({.offscreen = true, .width = 1280, .height = 720, .vsync = false},
                             &error))
    return state.SkipWithError(("no offscreen GL context: " + error).c_str());
  RaycastVehicle* lorry = BuildLevel(state);
  if (!lorry) return;
  RenderApp::FinishGpu();
  int frame = 0;
  for (auto _ : state) {
    Drive(*lorry, frame++);
    Engine::Get().RunFrame(1 / 60.0f);
    RenderApp::FinishGpu();
  }
  Input::SetAxis("Vertical", 0);
  Input::SetAxis("Horizontal", 0);
  bench::CloseDrawnLevel(state);
}
BENCHMARK(BM_DrivingLevelFrame)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_DrivingLevelStep(benchmark::State& state) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder");
  RaycastVehicle* lorry = BuildLevel(state);
  if (!lorry) return;
  int frame = 0;
  for (auto _ : state) {
    Drive(*lorry, frame++);
    Engine::Get().RunFrame(1 / 60.0f);
  }
  Input::SetAxis("Vertical", 0);
  Input::SetAxis("Horizontal", 0);
  state.counters["speed"] = lorry->forwardSpeed();
  Engine::Reset();
}
BENCHMARK(BM_DrivingLevelStep)->Unit(benchmark::kMicrosecond);

}  // namespace
