// The ears of the scene, usually on the active camera. The most recently enabled
// listener that is enabled and active hears; with none, nothing is audible (sources
// still play and report isPlaying).
#pragma once

#include "platform/core/Component.h"

namespace ws {

class AudioListener : public Component {
 public:
  // The listener in use, or nullptr.
  static AudioListener* current();

  static void Reflect(TypeBuilder<AudioListener>& t);

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ws
