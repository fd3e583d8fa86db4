// Connects an on-screen button of the menus' control groups to a level event. The
// control groups live in the main scene and the level in the gameplay scene, which
// comes and goes; so the level finds the button by path when it starts, listens to its
// clicks while the level lives, and lets go when the level ends.
//
// On desktop `key` stands for the button: going down, it clicks the button when a
// player could click it (its group is shown), so keyboard and touch do one thing. When
// the gameplay scene runs on its own (no button found), the key fires `onClick` itself.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Button.h"

namespace ws {

class ButtonRelay : public Component {
 public:
  std::string button;         // absolute path of the button, e.g. "/Canvas/Controls/X/Release"
  KeyCode key = KeyCode::None;
  GameEvent onClick;          // runs on each click of the button (or the key)

  static void Reflect(TypeBuilder<ButtonRelay>& t);

 private:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  Ref<Button> bound_;
  int listener_ = 0;
};

}  // namespace ws
