// The excavator's hydraulic whine: a looping clip that plays while the operator moves
// the house or the arm, read from the inputs the excavator took in its last physics
// step. (The engine hum is a plain looping source on the machine.)
#pragma once

#include "game/machines/ExcavatorControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace ws {

class ExcavatorSounds : public Component {
 public:
  Ref<ExcavatorControl> excavator;
  Ref<AudioSource> hydraulics;  // looping clip, started and stopped here

  static void Reflect(TypeBuilder<ExcavatorSounds>& t);

 private:
  void Update() override;
};

}  // namespace ws
