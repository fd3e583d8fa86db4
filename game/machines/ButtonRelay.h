// Connects an on-screen button of the menus' control groups to a level event. The
// control groups live in the main scene and the level in the gameplay scene, which
// comes and goes; so the level finds the button by path when it starts, listens to its
// clicks while the level lives, and lets go when the level ends.
//
// On desktop `key` stands for the button: while the level lives it is one of the
// button's keys in the key table (KeyButtons.h), so it clicks the button only when a
// player could (its group shown, nothing on top), and keyboard and touch do one thing.
// When the gameplay scene runs on its own (no button found) the key does nothing: there
// is no button for it to stand for.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Button.h"

namespace ws {

class ButtonRelay : public Component {
 public:
  std::string button;  // absolute path of the button, e.g. "/Canvas/Controls/X/Release"
  KeyCode key = KeyCode::None;
  GameEvent onClick;  // runs on each click of the button (or the key)

  static void Reflect(TypeBuilder<ButtonRelay>& t);

 private:
  void Start() override;
  void OnDestroy() override;

  Ref<Button> bound_;
  int listener_ = 0;
  bool addedKey_ = false;  // the key was not the button's before this level added it
};

}  // namespace ws
