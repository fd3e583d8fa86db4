/*
 * Sets up and tears down the worlds that level benchmarks run in. One route builds a bare scene by
 * hand; the other empties a data folder, loads the menus and adds the gameplay scene over them.
 * Both start by resetting the engine, whose state is reached through static calls, so one set-up
 * replaces the last.
 */
#include "bench/LevelBench.h"

#include <filesystem>

#include "game/flow/GlobalClass.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneFiles.h"
#include "platform/sdl/RenderApp.h"

namespace ws::bench {

void OpenLevelWorld() {
  Engine::Reset();
  Physics::ResetSettings();
  Log::SetEchoToStderr(false);
  SceneFiles::Install();
  SceneManager::CreateScene("Bench");
  GameObject* camera = GameObject::Create("GamePlayCamera");
  camera->tag = "GamePlayCam";
  camera->AddComponent<Camera>()->fieldOfView = 55;
  GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, -35, 0});
}

void FreshGame(const char* folder) {
  Engine::Reset();
  Log::SetEchoToStderr(false);
  const auto dir = std::filesystem::temp_directory_path() / folder;
  // Deletes everything a former run left there, so `folder` must be a name used for nothing else.
  std::filesystem::remove_all(dir);
  Application::SetDataFolder(dir.string());
  SceneFiles::Install();
  SceneManager::SetBuildList({"Consent", "Splash", "MainMenu", "GamePlay"});
}

bool LoadGameLevel(int level, const char* folder, std::string& error) {
  constexpr float kFrame = 1.0f / 60;
  FreshGame(folder);
  // FreshGame leaves the physics settings alone, so they are reset here.
  Physics::ResetSettings();
  // The comma operator sets `error` first, then returns false.
  if (!SceneManager::LoadScene("MainMenu")) return error = "the menus did not load", false;
  for (int i = 0; i < 5; ++i) Engine::Get().RunFrame(kFrame);
  // Set after the menus' five frames and before the gameplay scene loads.
  GlobalClass::startlevel = level;
  if (!SceneManager::LoadScene("GamePlay", LoadSceneMode::Additive))
    return error = "the gameplay scene did not load", false;
  for (int i = 0; i < 5; ++i) Engine::Get().RunFrame(kFrame);
  return true;
}

void CloseDrawnLevel(benchmark::State& state) {
  // A rate counter is divided by the measured time: 120 iterations in 2 s give 60.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Read while the window is still open.
  state.SetLabel(RenderApp::rendererDescription());
  Engine::Reset();
  RenderApp::CloseWindow();
}

}  // namespace ws::bench
