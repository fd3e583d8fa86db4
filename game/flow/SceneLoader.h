// The steps the splash loaders (SplashScreen, LoadingScene) share: Start begins the
// load of the scene the loader names, in the background and as the only scene, and
// holds its activation back while a gauge follows the load (1 s steps with 0.5 s
// pauses). Once the scene is ready the gauge fills over 5 s, then after
// wait_after_loading the black cover fades in over 1 s and the new scene takes over.
// Without a gauge the scene switches as soon as it has loaded.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ws {

class SceneLoader : public Component {
 public:
  Ref<Image> load;                        // loading gauge (fill amount 0..1); optional
  Ref<Image> blackscreen;                 // black cover faded in before the switch; optional
  std::shared_ptr<AsyncOperation> async;  // the load in progress
  float wait_after_loading = 1;           // seconds between a full gauge and the fade

  void Start() override;
  // One polling step: tweens the gauge towards the load's progress, then polls again
  // or, once the scene is ready, invokes LoadingCompleted.
  void _Loading();
  // Allows activation at once without a cover, else after fading the cover in.
  void LoadingCompleted();
  // A button's switch to `scene`, at once, without the gauge. `scene` comes from scene
  // data: one that is not a scene of the game (SceneManager::IsSceneOfTheGame) logs one
  // error and loads nothing.
  void OnClick(const std::string& scene);

 protected:
  // Starts loading the scene this loader names; null, after a log line, if it cannot.
  virtual std::shared_ptr<AsyncOperation> LoadLevel() = 0;
  // The text that shows the gauge's fill in percent, if the loader has one.
  virtual Ref<Text> PercentText() const { return {}; }
};

}  // namespace ws
