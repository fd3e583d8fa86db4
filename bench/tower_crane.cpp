// Tower-crane benchmarks: one frame of level 3 in the middle of its mission (the level's
// template as the game builds it, its view, the sun's shadows): the crane carries the
// first steel beam on its hook and keeps working through the loop, slewing to and fro,
// running the trolley out and in and hoisting up and down as a player does, so the
// slewing part, the trolley, the rope, the swinging hook with its load and the shadow
// map (the jib moves every frame) all run. BM_TowerCraneLevelFrame draws it at
// 1280 x 720 offscreen (each iteration waits for the GL pipeline; the CPU column counts
// every thread of the process, the software rasteriser's too); BM_TowerCraneLevelStep
// runs the same frame without drawing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bench/LevelBench.h"
#include "game/machines/AttachOnCollision.h"
#include "game/machines/CraneControl.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/scene/Instantiate.h"
#include "platform/sdl/RenderApp.h"

using namespace ws;

namespace {

constexpr float kFrame = 1.0f / 60;

// Level 3 as the gameplay scene holds it, with its camera and sun; the first beam is
// already on the hook. Returns the crane, or nullptr after telling the state why not.
CraneControl* BuildLevel(benchmark::State& state) {
  bench::OpenLevelWorld();
  GameObject* level = Instantiate("Level03", Vector3(0), Quaternion(1, 0, 0, 0));
  if (!level) {
    state.SkipWithError("the level template did not build");
    return nullptr;
  }
  Transform* hookAt = level->transform().Find("Crane/Hook");
  Transform* beam = level->transform().Find("Site/Loads/Beam1");
  if (!hookAt || !beam) {
    state.SkipWithError("the level has no hook or no first beam");
    return nullptr;
  }
  auto* hook = hookAt->gameObject().GetComponent<AttachOnCollision>();
  for (int i = 0; i < 60; ++i) Engine::Get().RunFrame(kFrame);  // the hook settles
  // Mid-mission: the beam is brought into the hook's catch, which takes it.
  beam->SetPosition(hookAt->position() - Vector3(0, 1.2f, 0));
  for (int i = 0; i < 30 && !hook->picked; ++i) Engine::Get().RunFrame(kFrame);
  if (!hook->picked) {
    state.SkipWithError("the hook did not take the beam");
    return nullptr;
  }
  return level->transform().Find("Crane")->gameObject().GetComponent<CraneControl>();
}

// A work cycle of 8 s: slew one way and back, the trolley out and in, the hook down and up.
void Work(int frame) {
  const int phase = (frame / 240) % 2;
  const float dir = phase ? -1.0f : 1.0f;
  Input::SetAxis("MCLR", (frame % 240) < 180 ? dir : 0.0f);
  Input::SetAxis("MCUD", (frame % 120) < 60 ? -dir : 0.0f);
  Input::SetAxis("Vertical", (frame % 240) < 60 ? dir : 0.0f);
}

void ReleaseAxes() {
  for (const char* axis : {"MCLR", "MCUD", "Vertical"}) Input::SetAxis(axis, 0);
}

void BM_TowerCraneLevelFrame(benchmark::State& state) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder");
  std::string error;
  if (!RenderApp::OpenWindow({.offscreen = true, .width = 1280, .height = 720, .vsync = false},
                             &error))
    return state.SkipWithError(("no offscreen GL context: " + error).c_str());
  CraneControl* crane = BuildLevel(state);
  if (!crane) return;
  RenderApp::FinishGpu();
  int frame = 0;
  float fastest = 0;
  for (auto _ : state) {
    Work(frame++);
    Engine::Get().RunFrame(kFrame);
    RenderApp::FinishGpu();
    fastest = std::max(fastest, std::abs(crane->rotationVelocityNow()));
  }
  state.counters["slew"] = fastest;  // degrees per second: the crane did work
  ReleaseAxes();
  state.counters["batches"] = Graphics::stats().batches;
  state.counters["visible"] = Graphics::stats().visible;
  bench::CloseDrawnLevel(state);
}
BENCHMARK(BM_TowerCraneLevelFrame)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_TowerCraneLevelStep(benchmark::State& state) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder");
  CraneControl* crane = BuildLevel(state);
  if (!crane) return;
  int frame = 0;
  float fastest = 0;
  for (auto _ : state) {
    Work(frame++);
    Engine::Get().RunFrame(kFrame);
    fastest = std::max(fastest, std::abs(crane->rotationVelocityNow()));
  }
  state.counters["slew"] = fastest;  // degrees per second: the crane did work
  ReleaseAxes();
  Engine::Reset();
}
BENCHMARK(BM_TowerCraneLevelStep)->Unit(benchmark::kMicrosecond);

}  // namespace
