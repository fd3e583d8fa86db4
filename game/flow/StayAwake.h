// Keeps the device screen on for the whole run. The first keeper survives scene
// changes; a keeper in a later scene destroys its own object and leaves the first.
#pragma once

#include "platform/core/Component.h"

namespace ws {

class StayAwake : public Component {
 public:
  static inline bool created = false;  // a keeper object already exists

  static void Reflect(TypeBuilder<StayAwake>& t);

 private:
  void Awake() override;
};

}  // namespace ws
