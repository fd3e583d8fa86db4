#include "game/flow/LoadingScene.h"

#include "game/flow/SceneGauge.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ws {

void LoadingScene::Start() {
  Time::SetTimeScale(1);
  async = SceneManager::LoadSceneAsync(level, LoadSceneMode::Single);
  if (!async) {
    Log::Error("LoadingScene: cannot load scene \"" + level + "\"");
    return;
  }
  async->allowSceneActivation = false;
  if (load)
    _Loading();
  else
    async->allowSceneActivation = true;
}

void LoadingScene::_Loading() {
  if (async && load) flow::PollGauge(*this, *async, *load, nullptr, wait_after_loading);
}

void LoadingScene::LoadingCompleted() { flow::FadeAndActivate(async, blackscreen.get()); }

void LoadingScene::OnClick(const std::string& scene) {
  Time::SetTimeScale(1);
  if (load) load->SetFillAmount(0);
  SceneManager::LoadSceneAsync(scene, LoadSceneMode::Single);
}

void LoadingScene::Reflect(TypeBuilder<LoadingScene>& t) {
  t.Field("load", &LoadingScene::load);
  t.Field("blackscreen", &LoadingScene::blackscreen);
  t.Property("async", [](const LoadingScene& s) { return s.async != nullptr; }, nullptr,
             kNotSerialized);
  t.Field("level", &LoadingScene::level);
  t.Field("wait_after_loading", &LoadingScene::wait_after_loading);
  t.Op("_Loading", &LoadingScene::_Loading);
  t.Op("LoadingCompleted", &LoadingScene::LoadingCompleted);
  t.Op("OnClick", &LoadingScene::OnClick);
}

WORKSITE_COMPONENT(LoadingScene)

}  // namespace ws
