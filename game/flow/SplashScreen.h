// The splash scene's loader: loads the scene at build index `level` in the background,
// as the only scene, while a gauge follows the load (1 s steps with 0.5 s pauses) and
// a percentage counts; once the scene is ready the gauge fills over 5 s, then after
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

class SplashScreen : public Component {
 public:
  Ref<Image> load;         // loading gauge (fill amount 0..1); optional
  Ref<Image> blackscreen;  // black cover faded in before the switch; optional
  Ref<Text> loadtext;      // percentage; optional
  std::shared_ptr<AsyncOperation> async;  // the load in progress
  int level = 0;                  // build index of the scene to load
  float wait_after_loading = 1;   // seconds between a full gauge and the fade

  void Start() override;
  void _Loading();
  void LoadingCompleted();
  void OnClick(const std::string& scene);

  static void Reflect(TypeBuilder<SplashScreen>& t);
};

}  // namespace ws
