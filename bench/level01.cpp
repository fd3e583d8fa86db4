// Level 1 as the player sees it: one frame of the real menus and gameplay scenes drawn
// offscreen at 1280 x 720, lit and shadowed, with the HUD and the crane's controls over
// it, mid-level with the bundle of pipes on the hook while the crane slews, luffs,
// telescopes and works the rope. Waits for the GL pipeline each frame (CPU: every
// thread of the process, the software rasteriser's included). BM_Level01Passes splits
// the frame's drawing by pass, BM_Level01Cpu times the renderer's CPU work alone. Run
// them on two cores:
// taskset -c 0,1 build/release/bench/worksite-bench --benchmark_filter=Level01
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "bench/LevelBench.h"
#include "game/flow/Control.h"
#include "game/flow/UIManager.h"
#include "game/machines/AttachOnCollision.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/FrameInput.h"
#include "platform/render/Graphics.h"
#include "platform/render/UiDrawList.h"
#include "platform/sdl/RenderApp.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiSystem.h"

using namespace ws;

namespace {

constexpr float kFrame = 1.0f / 60;

// The menus, then level 1 added on top with its camera on, the HUD and the crane's
// controls shown and the pipes on the hook. False with `error` set when it did not.
bool Level01WithALoad(std::string& error) {
  if (!bench::LoadGameLevel(1, "worksite_bench_level01", error)) return false;
  UIManager* ui = UIManager::instance.get();
  GameObject* cam = GameObject::FindWithTag("GamePlayCam");
  GameObject* hookObject = GameObject::FindByPath("/Levels/Level01/Crane/Hook");
  GameObject* pipes = GameObject::FindByPath("/Levels/Level01/Site/Loads/Pipes");
  if (!ui || !cam || !hookObject || !pipes) return error = "level 1 is not as expected", false;
  // What the loading and the start sequence do: the menus away, the camera on.
  if (ui->Background) ui->Background->SetActive(false);
  if (ui->MainMenu) ui->MainMenu->Hide();
  if (ui->BackGround) ui->BackGround->Hide();
  cam->GetComponent<Camera>()->SetEnabled(true);
  if (ui->GamePlay) ui->GamePlay->Show();
  ui->SetControls(Control::MobileCraneControls, true);
  ui->SetControls(Control::ProgressBar, true);
  // The pipes just under the hook: it takes them at the touch.
  auto* hook = hookObject->GetComponent<AttachOnCollision>();
  if (auto* body = pipes->GetComponent<Rigidbody>()) body->SetVelocity(Vector3(0));
  pipes->transform().SetPosition(hookObject->transform().position() - Vector3(0, 0.6f, 0));
  for (int i = 0; i < 30 && !hook->picked; ++i) Engine::Get().RunFrame(kFrame);
  if (!hook->picked) return error = "the hook did not take the pipes", false;
  // The loading's black cover lifts; the objective panel it then brings up is read and
  // closed, as the player's START does.
  if (ui->BlackScreen) ui->BlackScreen->Hide();
  for (int i = 0; i < 30; ++i) Engine::Get().RunFrame(kFrame);
  if (ui->MissionStatement) ui->MissionStatement->Hide();
  for (int i = 0; i < 30; ++i) Engine::Get().RunFrame(kFrame);  // the panels' fades end
  if (ui->MainMenu->gameObject().activeSelf() || !ui->GamePlay->gameObject().activeSelf())
    return error = "the menus are still up", false;
  for (Panel* cover : {ui->BlackScreen.get(), ui->MissionStatement.get()})
    if (cover && cover->gameObject().activeInHierarchy())
      return error = "a panel still covers the level: " + cover->gameObject().path(), false;
  return true;
}

// Opens the offscreen window and level 1 with a load on the hook; false after skipping
// the benchmark with the reason.
bool OpenLevel01(benchmark::State& state) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder"), false;
  std::string error;
  if (!RenderApp::isOpen() &&
      !RenderApp::OpenWindow({.offscreen = true, .width = 1280, .height = 720, .vsync = false},
                             &error))
    return state.SkipWithError(("no offscreen GL context: " + error).c_str()), false;
  if (!Level01WithALoad(error)) return state.SkipWithError(error.c_str()), false;
  RenderApp::FinishGpu();
  return true;
}

// Back and forth on every axis, as a player works the load, then one frame.
void WorkTheCrane(int frame) {
  const float dir = (frame / 120) % 2 ? -1.0f : 1.0f;
  Input::SetAxis("MCBody", dir);
  Input::SetAxis("MCBoom", dir * 0.5f);
  Input::SetAxis("MCArm", -dir);
  Input::SetAxis("MCRope", dir);
  Engine::Get().RunFrame(kFrame);
}

void BM_Level01Frame(benchmark::State& state) {
  if (!OpenLevel01(state)) return;
  int frame = 0;
  for (auto _ : state) {
    WorkTheCrane(frame++);
    RenderApp::FinishGpu();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(RenderApp::rendererDescription());
  Engine::Reset();
}
BENCHMARK(BM_Level01Frame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same frames with the GPU waited for at every pass boundary: the counters are each
// pass's milliseconds, the mean and (`_min`) the fastest frame's, which a busy machine
// disturbs least (the waits make the whole frame slower than BM_Level01Frame).
void BM_Level01Passes(benchmark::State& state) {
  if (!OpenLevel01(state)) return;
  using P = Graphics::PassTimes;
  const std::pair<const char*, double P::*> passes[] = {
      {"shadow", &P::shadow},           {"opaque", &P::opaque},         {"sky", &P::sky},
      {"transparent", &P::transparent}, {"primitives", &P::primitives}, {"ui", &P::ui}};
  Graphics::SetPassTiming(true);
  P sum, least;
  for (const auto& [name, pass] : passes) least.*pass = 1e9;
  int frame = 0;
  for (auto _ : state) {
    WorkTheCrane(frame++);
    for (const auto& [name, pass] : passes) {
      sum.*pass += Graphics::passTimes().*pass;
      least.*pass = std::min(least.*pass, Graphics::passTimes().*pass);
    }
  }
  Graphics::SetPassTiming(false);
  const double n = std::max<double>(1, static_cast<double>(state.iterations()));
  for (const auto& [name, pass] : passes) {
    state.counters[std::string(name) + "_ms"] = sum.*pass / n;
    state.counters[std::string(name) + "_min"] = least.*pass;
  }
  state.counters["drawCalls"] = Graphics::drawCounters().drawCalls;
  state.SetLabel(RenderApp::rendererDescription());
  Engine::Reset();
}
BENCHMARK(BM_Level01Passes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side of a level-1 frame that the renderer's own code does, without any GL:
// the UI draw list built from the canvases with its text laid out as the renderer does,
// and the frame built from the scene (culling, coarse stand-ins, batching, the shadow
// casters' split). Arg 0: the UI, 1: the frame.
void BM_Level01Cpu(benchmark::State& state) {
  if (!OpenLevel01(state)) return;
  for (int i = 0; i < 10; ++i) WorkTheCrane(i);
  UiDrawList list;
  FrameInput frame;
  std::vector<GlyphQuad> glyphs;
  const bool ui = state.range(0) == 0;
  for (auto _ : state) {
    if (ui) {
      list.Clear();
      UiSystem::BuildDrawList(list);
      glyphs.clear();
      for (const UiDrawItem& item : list.items)
        if (const auto* text = std::get_if<UiText>(&item.shape))
          (text->font ? text->font : Font::Default().get())
              ->Layout(text->text, text->pixelSize, text->rect, text->alignment, text->wrap,
                       glyphs);
      benchmark::DoNotOptimize(glyphs.data());
    } else {
      BuildFrame(frame, 1280, 720, &list, nullptr, nullptr);
    }
    benchmark::ClobberMemory();
  }
  state.counters["uiItems"] = static_cast<double>(list.items.size());
  state.counters["batches"] = static_cast<double>(frame.opaque.size() + frame.transparent.size());
  state.SetLabel(ui ? "UI draw list" : "culling and batching");
  Engine::Reset();
}
BENCHMARK(BM_Level01Cpu)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
