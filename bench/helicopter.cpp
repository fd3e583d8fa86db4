// Helicopter benchmarks. BM_HelicopterLevelFrame and BM_HelicopterLevelStep: one frame of
// level 10 (the level's template as the game builds it, the follow view, the sun's
// shadows) while the helicopter flies back and forth over the site with an
// air-conditioning unit on its hook: the control panel and flight model, both rotors and
// their blur fades, the rope and hook in the physics step, the flight read-out's ray
// cast. The first draws at 1280 x 720 offscreen (each iteration waits for the GL
// pipeline; the CPU column counts every thread of the process, the software rasteriser's
// too); the second runs the same frame without drawing.
//
// BM_RotorBlurFades: what the rotors' fades cost the tween system. Each frame every rotor
// starts a new 2 s fade of its blur disc's opacity; with the fade naming the property it
// drives (arg 1), the superseded fade is dropped and one tween per rotor stays alive;
// without (arg 0), each rotor keeps 2 s worth of fades alive (120 at 60 fps), and every
// one of them writes the opacity each frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/LevelBench.h"
#include "game/machines/AttachOnCollision.h"
#include "game/machines/ControlPanel.h"
#include "game/machines/HelicopterController.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/scene/Instantiate.h"
#include "platform/sdl/RenderApp.h"
#include "platform/tween/Tween.h"

using namespace ws;

namespace {

struct Flight {
  HelicopterController* heli = nullptr;
  AttachOnCollision* hook = nullptr;
};

// Level 10 with a stand-in for the gameplay camera and the sun; the helicopter hovers at
// about 15 m with the first unit on its hook.
Flight BuildLevel(benchmark::State& state) {
  bench::OpenLevelWorld();
  GameObject* level = Instantiate("Level10", Vector3(0), Quaternion(1, 0, 0, 0));
  if (!level) {
    state.SkipWithError("the level template did not build");
    return {};
  }
  Transform* body = level->transform().Find("Heli/Body");
  Transform* hook = level->transform().Find("Heli/Hook");
  Transform* unit = level->transform().Find("Site/Units/Unit1");
  if (!body || !hook || !unit) {
    state.SkipWithError("the level has no helicopter, hook or unit");
    return {};
  }
  Flight f{body->gameObject().GetComponent<HelicopterController>(),
           hook->gameObject().GetComponent<AttachOnCollision>()};
  body->gameObject().GetComponent<ControlPanel>()->EnableControl();
  Engine::Get().RunFrame(1 / 60.0f);
  f.heli->SetEngineForce(15.7f);  // hover near 15 m
  for (int i = 0; i < 600; ++i) Engine::Get().RunFrame(1 / 60.0f);
  unit->SetPosition(hook->position() - Vector3(0, 0.5f, 0));
  for (int i = 0; i < 10; ++i) Engine::Get().RunFrame(1 / 60.0f);
  if (!f.hook->picked) state.SkipWithError("the hook did not take the unit");
  return f;
}

// Forward for 2 s, then back (a slower drift) for 4 s, paying the rope out and in.
void Fly(int frame) {
  const int phase = frame % 360;
  Input::QueueKey(KeyCode::W, phase < 120);
  Input::QueueKey(KeyCode::S, phase >= 120);
  Input::SetAxis("HeliRope", phase < 60 ? 1.0f : phase >= 180 && phase < 240 ? -1.0f : 0.0f);
}

void Land() {
  Input::QueueKey(KeyCode::W, false);
  Input::QueueKey(KeyCode::S, false);
  Input::SetAxis("HeliRope", 0);
}

void BM_HelicopterLevelFrame(benchmark::State& state) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder");
  std::string error;
  if (!RenderApp::OpenWindow({.offscreen = true, .width = 1280, .height = 720, .vsync = false},
                             &error))
    return state.SkipWithError(("no offscreen GL context: " + error).c_str());
  Flight f = BuildLevel(state);
  if (!f.heli) return RenderApp::CloseWindow();
  RenderApp::FinishGpu();
  int frame = 0;
  for (auto _ : state) {
    Fly(frame++);
    Engine::Get().RunFrame(1 / 60.0f);
    RenderApp::FinishGpu();
  }
  Land();
  state.counters["tweens"] = TweenSystem::activeCount();
  bench::CloseDrawnLevel(state);
}
BENCHMARK(BM_HelicopterLevelFrame)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_HelicopterLevelStep(benchmark::State& state) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder");
  Flight f = BuildLevel(state);
  if (!f.heli) return;
  int frame = 0;
  for (auto _ : state) {
    Fly(frame++);
    Engine::Get().RunFrame(1 / 60.0f);
  }
  Land();
  state.counters["held"] = f.hook->picked ? 1 : 0;
  state.counters["tweens"] = TweenSystem::activeCount();
  Engine::Reset();
}
BENCHMARK(BM_HelicopterLevelStep)->Unit(benchmark::kMicrosecond);

void BM_RotorBlurFades(benchmark::State& state) {
  const bool drives = state.range(0) != 0;
  constexpr int kRotors = 2;
  constexpr float kFrame = 1 / 60.0f;
  Engine::Reset();
  std::vector<std::shared_ptr<Material>> discs;
  for (int i = 0; i < kRotors; ++i) discs.push_back(Material::Create({0.2f, 0.2f, 0.2f, 0}));
  auto frame = [&](int n) {
    for (auto& d : discs) {
      Material* m = d.get();
      const float to = (n / 300) % 2 ? 0.0f : 0.6f;  // the rotor crosses 1000 now and then
      Tween t =
          Tween::Float([m] { return m->opacity(); }, [m](float a) { m->SetOpacity(a); }, to, 2);
      if (drives) t.Drives(m);
    }
    TweenSystem::Update(kFrame, kFrame);
  };
  int n = 0;
  for (; n < 240; ++n) frame(n);  // 2 s: the steady state
  for (auto _ : state) frame(n++);
  state.counters["tweens"] = TweenSystem::activeCount();
  state.SetLabel(drives ? "fade names its property" : "plain fades");
  TweenSystem::Clear();
  Engine::Reset();
}
BENCHMARK(BM_RotorBlurFades)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
