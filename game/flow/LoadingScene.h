// The splash loader for a scene given by name: the gauge and fade of SceneLoader,
// without the percentage text.
#pragma once

#include <string>

#include "game/flow/SceneLoader.h"

namespace ws {

class LoadingScene : public SceneLoader {
 public:
  // Reflected in this order: load, blackscreen, async, level, wait_after_loading.
  std::string level;  // name of the scene to load (SceneManager::IsSceneOfTheGame)

  static void Reflect(TypeBuilder<LoadingScene>& t);

 protected:
  std::shared_ptr<AsyncOperation> LoadLevel() override;
};

}  // namespace ws
