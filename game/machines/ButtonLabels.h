// Gives on-screen buttons of the menus' control groups the labels a level needs while
// the level runs, so two machines can share one group of buttons: a level finds each
// button by path when it starts, writes its text into the button's "Label" child, and
// puts the old text back when the level ends.
//
// `buttons` and `labels` pair up by index. A path that names no button, or a button
// without a Label text, is skipped (the level may run without the menus).
// Callbacks: Start (relabels), OnDestroy (restores).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace ws {

class ButtonLabels : public Component {
 public:
  std::vector<std::string> buttons;  // absolute paths, e.g. "/Canvas/Controls/X/SlewLeft"
  std::vector<std::string> labels;   // the text each button shows while the level runs

  static void Reflect(TypeBuilder<ButtonLabels>& t);

 private:
  void Start() override;
  void OnDestroy() override;

  struct Kept {
    Ref<Text> text;
    std::string before;
  };
  std::vector<Kept> kept_;
};

}  // namespace ws
