/*
 * Supplies the steps inherited from SceneLoader with a scene, chosen by build index, and with the
 * text that shows the percentage.
 */
#include "game/flow/SplashScreen.h"

#include "platform/core/Log.h"

namespace ws {

std::shared_ptr<AsyncOperation> SplashScreen::LoadLevel() {
  auto op = SceneManager::LoadSceneAsync(level, LoadSceneMode::Single);
  if (!op) Log::Error("SplashScreen: cannot load build index " + std::to_string(level));
  return op;
}

void SplashScreen::Reflect(TypeBuilder<SplashScreen>& t) {
  // The field type is spelled out for inherited members, because &SplashScreen::load has the type
  // of a pointer to a SceneLoader member.
  t.Field<Ref<Image>>("load", &SplashScreen::load);
  t.Field<Ref<Image>>("blackscreen", &SplashScreen::blackscreen);
  t.Field("loadtext", &SplashScreen::loadtext);
  t.Property(
      "async", [](const SplashScreen& s) { return s.async != nullptr; }, nullptr, kNotSerialized);
  t.Field("level", &SplashScreen::level);
  t.Field<float>("wait_after_loading", &SplashScreen::wait_after_loading);
  t.Op("_Loading", &SplashScreen::_Loading);
  t.Op("LoadingCompleted", &SplashScreen::LoadingCompleted);
  t.Op("OnClick", &SplashScreen::OnClick);
}

WORKSITE_COMPONENT(SplashScreen)

}  // namespace ws
