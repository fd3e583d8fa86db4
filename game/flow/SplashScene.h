// A plain timed splash: 3 s of game time after it starts, the scene "MainMenu"
// replaces the current one.
#pragma once

#include "platform/core/Component.h"

namespace ws {

class SplashScene : public Component {
 public:
  static constexpr float kSeconds = 3;

  Routine lateStart();

  static void Reflect(TypeBuilder<SplashScene>& t);

 private:
  void Start() override;
};

}  // namespace ws
