// The helicopter's winch sound: the winch loop plays while the control panel drives
// the rope (its rope input of the last physics step is not 0). The engine sound's
// pitch is the flight model's (HelicopterController).
#pragma once

#include "game/machines/ControlPanel.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace ws {

class HeliSounds : public Component {
 public:
  Ref<ControlPanel> panel;
  Ref<AudioSource> winch;  // looping clip, started and stopped here

  static void Reflect(TypeBuilder<HeliSounds>& t);

 private:
  void Update() override;
};

}  // namespace ws
