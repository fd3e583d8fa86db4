// The gantry crane's working sounds: the travel motor loop plays while the portal or the
// crab is driven, the winch loop while the rope is. Reads the inputs the crane took in
// its last physics step. (The engine hum is a plain looping source on the machine.)
#pragma once

#include "game/machines/ShipBuildingCrane.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace ws {

class GantrySounds : public Component {
 public:
  Ref<ShipBuildingCrane> crane;
  Ref<AudioSource> travel;  // looping clips, started and stopped here
  Ref<AudioSource> winch;

  static void Reflect(TypeBuilder<GantrySounds>& t);

 private:
  void Update() override;
};

}  // namespace ws
