/*
 * Picks one level root when the gameplay scene starts and publishes itself as the shared instance.
 * A root already active takes precedence over the number chosen in the menus.
 */
#include "game/flow/LevelManager.h"

#include "game/flow/GlobalClass.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace ws {

void LevelManager::Awake() { instance = this; }

void LevelManager::OnDestroy() {
  // Leaves the reference alone if another manager has since taken it over.
  if (instance.get() == this) instance.reset();
}

void LevelManager::Start() {
  const int n = static_cast<int>(Levels.size());
  for (int i = 0; i < n; ++i) {
    if (Levels[i] && Levels[i]->activeSelf()) {
      testLevelNum = i;
      break;
    }
    // Replaces the default of 1 while roots prove inactive: with only the second of three active,
    // the value goes to -1, then 1.
    testLevelNum = -1;
  }
  if (testLevelNum != -1) return;

  int level = GlobalClass::startlevel;
  if (level < 1 || level > n) {
    Log::Error("LevelManager: start level " + std::to_string(level) + " is outside 1.." +
               std::to_string(n) + "; playing level 1");
    level = 1;
    // The win of this level then unlocks the level after it, as for a chosen level.
    GlobalClass::startlevel = level;
  }
  curLevel = level;
  // Level numbers start at 1, so level 2 is entry 1.
  if (Levels[level - 1]) Levels[level - 1]->SetActive(true);
}

void LevelManager::Reflect(TypeBuilder<LevelManager>& t) {
  t.Field("Levels", &LevelManager::Levels);
  t.Static("instance", &LevelManager::instance, kReadOnly);
  t.Field("curLevel", &LevelManager::curLevel);
  t.Field("testLevelNum", &LevelManager::testLevelNum);
}

WORKSITE_COMPONENT(LevelManager)

}  // namespace ws
