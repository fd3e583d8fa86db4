// The crane's working sounds: the winch loop plays while the rope is driven, the motor
// loop while the superstructure, boom or telescope move. Reads the inputs the crane
// took in its last physics step. `crane` is required: without it (one error at Start)
// nothing plays.
#pragma once

#include "game/machines/MobileCrane.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace ws {

class CraneSounds : public Component {
 public:
  Ref<MobileCrane> crane;
  Ref<AudioSource> winch;  // looping clip, started and stopped here
  Ref<AudioSource> motor;

  static void Reflect(TypeBuilder<CraneSounds>& t);

 private:
  void Start() override;
  void Update() override;
};

}  // namespace ws
