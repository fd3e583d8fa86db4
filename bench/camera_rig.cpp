// The camera rig's cost in a frame of level 1 (headless: the real menus and gameplay
// scenes, the HUD and the crane's controls shown, the crane slewing): the same frame
// with the rig switched off, in the level's view (it finds the free area and reports
// the hook's place every frame) and in the orbit view (it also moves the camera, with
// one ray cast). The rig's share is the difference to "off". Run on two cores:
// taskset -c 0,1 build/release/bench/worksite-bench --benchmark_filter=CameraRig
#include <benchmark/benchmark.h>

#include <string>

#include "bench/LevelBench.h"
#include "game/flow/Control.h"
#include "game/flow/UIManager.h"
#include "game/machines/CameraRig.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Panel.h"

using namespace ws;

namespace {

constexpr float kFrame = 1.0f / 60;

enum RigMode { kOff, kLevelView, kOrbit };

void BM_CameraRigLevel01Frame(benchmark::State& state) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder");
  if (std::string error; !bench::LoadGameLevel(1, "worksite_bench_camera_rig", error))
    return state.SkipWithError(error.c_str());
  UIManager* ui = UIManager::instance.get();
  GameObject* cam = GameObject::FindWithTag("GamePlayCam");
  GameObject* view = GameObject::FindByPath("/Levels/Level01/View");
  CameraRig* rig = view ? view->GetComponent<CameraRig>() : nullptr;
  if (!ui || !cam || !rig) return state.SkipWithError("level 1 has no camera rig");
  if (ui->MainMenu) ui->MainMenu->Hide();
  if (ui->BackGround) ui->BackGround->Hide();
  if (ui->BlackScreen) ui->BlackScreen->Hide();
  cam->GetComponent<Camera>()->SetEnabled(true);
  if (ui->GamePlay) ui->GamePlay->Show();
  ui->SetControls(Control::MobileCraneControls, true);
  ui->SetControls(Control::ProgressBar, true);
  for (int i = 0; i < 60; ++i) Engine::Get().RunFrame(kFrame);
  const auto mode = static_cast<RigMode>(state.range(0));
  if (mode == kOff) rig->SetEnabled(false);
  if (mode == kOrbit) rig->NextView();

  int frame = 0;
  for (auto _ : state) {
    const float dir = (frame / 120) % 2 ? -1.0f : 1.0f;
    Input::SetAxis("MCBody", dir);
    Input::SetAxis("MCBoom", dir * 0.5f);
    Engine::Get().RunFrame(kFrame);
    ++frame;
  }
  if (mode == kOrbit && !rig->targetClear) state.SkipWithError("the hook was not framed");
  state.SetLabel(mode == kOff ? "rig off" : mode == kLevelView ? "level view" : "orbit");
  Engine::Reset();
}
BENCHMARK(BM_CameraRigLevel01Frame)
    ->Arg(kOff)
    ->Arg(kLevelView)
    ->Arg(kOrbit)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
