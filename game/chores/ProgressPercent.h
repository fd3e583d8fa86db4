// Keeps the percentage label of the screen manager's progress bar (the ProgressBar
// group's slider, its first child's Text) in step with the bar, for chores that fill
// the bar themselves, stroke by stroke, where the mission runner only writes the label
// when a task is reported. Shows the bar's share of its range, "0%" ... "100%".
//
// Callbacks: Start (finds the bar and label), LateUpdate (writes the label when the
// bar moved). Without a screen manager, bar or label it does nothing.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ws {

class ProgressPercent : public Component {
 public:
  static void Reflect(TypeBuilder<ProgressPercent>& t);

 private:
  void Start() override;
  void LateUpdate() override;

  Ref<Slider> bar_;
  Ref<Text> label_;
  float shown_ = -1;  // bar value the label shows (-1: none written yet)
};

}  // namespace ws
