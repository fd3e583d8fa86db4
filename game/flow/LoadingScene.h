// The splash loader for a scene given by name: the gauge and fade of SplashScreen,
// without the percentage text.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"

namespace ws {

class LoadingScene : public Component {
 public:
  Ref<Image> load;         // loading gauge (fill amount 0..1); optional
  Ref<Image> blackscreen;  // black cover faded in before the switch; optional
  std::shared_ptr<AsyncOperation> async;  // the load in progress
  std::string level;              // name of the scene to load
  float wait_after_loading = 1;   // seconds between a full gauge and the fade

  void Start() override;
  void _Loading();
  void LoadingCompleted();
  void OnClick(const std::string& scene);

  static void Reflect(TypeBuilder<LoadingScene>& t);
};

}  // namespace ws
