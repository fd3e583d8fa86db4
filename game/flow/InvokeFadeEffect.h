// A fade step that performs an action while the screen is black: shows the screen
// manager's BlackScreen panel, waits `wait` seconds once it is up, runs OnInvoke and
// the control switches, then hides the panel. Wired to a mission's onLevelStart it
// supplies the black-screen show and hide that every level start waits for.
// Logs "Fade Effect" when it starts and "Done" when the action has run. Without a
// screen manager the action runs after `wait` seconds with no cover.
#pragma once

#include <vector>

#include "game/flow/Control.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace ws {

class InvokeFadeEffect : public Component {
 public:
  float wait = 1;                         // seconds spent black
  GameEvent OnInvoke;                     // the action performed while black
  std::vector<Control> DeactiveControls;  // switched off while black
  std::vector<Control> ActiveControls;    // then switched on

  void _Invoke();
  void Done();

  static void Reflect(TypeBuilder<InvokeFadeEffect>& t);

 private:
  void OnDestroy() override;
  void OnShown();
  void StopListening();

  int shownListener_ = 0;  // on BlackScreen's show-finished while a fade waits for it
};

}  // namespace ws
