/*
 * Start launches lateStart as a routine, which suspends for kSeconds and then loads the menu in
 * single mode.
 */
#include "game/flow/SplashScene.h"

#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace ws {

void SplashScene::Start() { StartRoutine(lateStart()); }

Routine SplashScene::lateStart() {
  co_await WaitForSeconds{kSeconds};
  SceneManager::LoadScene("MainMenu", LoadSceneMode::Single);
}

void SplashScene::Reflect(TypeBuilder<SplashScene>& t) {
  t.Op("lateStart", &SplashScene::lateStart);
}

WORKSITE_COMPONENT(SplashScene)

}  // namespace ws
