// Game flow: building the main scene (what the splash gauge waits for), a frame of the
// menus with the full level selection, and one task report with its bar tween.
#include <benchmark/benchmark.h>

#include "bench/LevelBench.h"
#include "game/flow/MissionAI.h"
#include "game/flow/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"

using namespace ws;

namespace {

// Reads, builds and wakes content/scenes/MainMenu.json (panels, 20 level pages, 19
// control groups), then unloads it.
void BM_MainMenuSceneLoad(benchmark::State& state) {
  bench::FreshGame("worksite_bench_flow_load");
  for (auto _ : state) {
    SceneManager::LoadScene("MainMenu", LoadSceneMode::Single);
    benchmark::DoNotOptimize(UIManager::instance.get());
    state.PauseTiming();
    SceneManager::CreateScene("Empty");
    SceneManager::LoadScene(0, LoadSceneMode::Single);  // swaps the menus out
    state.ResumeTiming();
  }
  Engine::Reset();
}
BENCHMARK(BM_MainMenuSceneLoad)->Unit(benchmark::kMillisecond);

// One frame of the menus on the level selection: the screen manager's play-button
// check plus the UI's layout and draw-list pass over every panel.
void BM_MenuFrame(benchmark::State& state) {
  bench::FreshGame("worksite_bench_flow_frame");
  SceneManager::LoadScene("MainMenu", LoadSceneMode::Single);
  for (int i = 0; i < 10; ++i) Engine::Get().RunFrame(1.0f / 60);
  for (auto _ : state) Engine::Get().RunFrame(1.0f / 60);
  Engine::Reset();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// A task report that does not finish its objective: count, bar tween, percentage text.
void BM_MissionReport(benchmark::State& state) {
  bench::FreshGame("worksite_bench_flow_report");
  SceneManager::CreateScene("GamePlay");
  GameObject* go = GameObject::Create("Mission");
  auto* mission = go->AddComponent<MissionAI>();
  MissionAI::Objective o;
  o.Statement = "Report";
  o.count = 1 << 30;
  mission->objective.push_back(o);
  GameObject* bar = GameObject::Create("Bar");
  mission->progress = bar->AddComponent<Slider>();
  GameObject* label = GameObject::Create("Percent");
  label->transform().SetParent(&bar->transform(), false);
  mission->progresstext = label->AddComponent<Text>();
  Engine::Get().RunFrame(1.0f / 60);
  mission->allow = true;
  int reports = 0;
  for (auto _ : state) {
    mission->MissionDone();
    if (++reports % 64 == 0) {
      state.PauseTiming();
      Engine::Get().RunFrame(1.0f / 60);  // let the finished bar tweens go
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  Engine::Reset();
}
BENCHMARK(BM_MissionReport);

}  // namespace
