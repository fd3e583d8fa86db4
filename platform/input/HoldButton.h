// An on-screen button held down to act: while a finger holds it, the axis `axisName`
// reads `axisValue` (exactly, +1 or -1 usually) and the key `key` reads held, as if it
// were pressed on a keyboard. It is a Button, so its press, release and click events
// fire as well. Nothing is fed while the control layer is disabled.
#pragma once

#include <string>

#include "platform/input/KeyCode.h"
#include "platform/ui/Button.h"

namespace ws {

class HoldButton : public Button {
 public:
  std::string axisName;  // "" feeds no axis
  float axisValue = 1;
  KeyCode key = KeyCode::None;

  static void Reflect(TypeBuilder<HoldButton>& t);

  bool OnPointerDown(PointerEventData& e) override;

 protected:
  void Pressed() override;
  void Released() override;
};

}  // namespace ws
