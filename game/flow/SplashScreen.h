// The splash scene's loader: loads the scene at build index `level` with the gauge,
// percentage and fade of SceneLoader.
#pragma once

#include "game/flow/SceneLoader.h"

namespace ws {

class SplashScreen : public SceneLoader {
 public:
  // Reflected in this order: load, blackscreen, loadtext, async, level, wait_after_loading.
  Ref<Text> loadtext;  // percentage; optional
  int level = 0;       // build index of the scene to load

  static void Reflect(TypeBuilder<SplashScreen>& t);

 protected:
  std::shared_ptr<AsyncOperation> LoadLevel() override;
  Ref<Text> PercentText() const override { return loadtext; }
};

}  // namespace ws
