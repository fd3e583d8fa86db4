// A marker point that a level's logic can claim: `Assigned` is cleared at start. No other
// behaviour.
#pragma once

#include "platform/core/Component.h"

namespace ws {

class Ponit : public Component {
 public:
  bool Assigned = false;  // claimed by someone; false after start

  static void Reflect(TypeBuilder<Ponit>& t);

 private:
  void Start() override;
};

}  // namespace ws
