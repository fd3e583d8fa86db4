#include "bench/LevelBench.h"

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

void CloseDrawnLevel(benchmark::State& state) {
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(RenderApp::rendererDescription());
  Engine::Reset();
  RenderApp::CloseWindow();
}

}  // namespace ws::bench
