#include "game/flow/SplashScreen.h"

#include "game/flow/SceneGauge.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ws {

void SplashScreen::Start() {
  Time::SetTimeScale(1);
  async = SceneManager::LoadSceneAsync(level, LoadSceneMode::Single);
  if (!async) {
    Log::Error("SplashScreen: cannot load build index " + std::to_string(level));
    return;
  }
  async->allowSceneActivation = false;
  if (load)
    _Loading();
  else
    async->allowSceneActivation = true;
}

void SplashScreen::_Loading() {
  if (async && load) flow::PollGauge(*this, *async, *load, loadtext, wait_after_loading);
}

void SplashScreen::LoadingCompleted() { flow::FadeAndActivate(async, blackscreen.get()); }

void SplashScreen::OnClick(const std::string& scene) {
  Time::SetTimeScale(1);
  if (load) load->SetFillAmount(0);
  SceneManager::LoadSceneAsync(scene, LoadSceneMode::Single);
}

void SplashScreen::Reflect(TypeBuilder<SplashScreen>& t) {
  t.Field("load", &SplashScreen::load);
  t.Field("blackscreen", &SplashScreen::blackscreen);
  t.Field("loadtext", &SplashScreen::loadtext);
  t.Property("async", [](const SplashScreen& s) { return s.async != nullptr; }, nullptr,
             kNotSerialized);
  t.Field("level", &SplashScreen::level);
  t.Field("wait_after_loading", &SplashScreen::wait_after_loading);
  t.Op("_Loading", &SplashScreen::_Loading);
  t.Op("LoadingCompleted", &SplashScreen::LoadingCompleted);
  t.Op("OnClick", &SplashScreen::OnClick);
}

WORKSITE_COMPONENT(SplashScreen)

}  // namespace ws
