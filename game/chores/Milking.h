// Milking: while the milking button is held, the character's milking animation runs
// and the progress bar fills over `milkingtime` seconds of holding; letting go pauses
// it where it is. At 99 % the chore disables itself and fires MilkingDone once.
//
// Every frame it reads the axis `str`; held, it sets the animator's boolean `str`, adds
// the frame time to `t`, sets the bar to t / milkingtime (clamped to 0..1) and the label
// to the bar's value over its maximum as a whole percentage ("99%"); released, it only
// clears the boolean.
//
// Callbacks: Start (shows the screen manager's ProgressBar group and takes its slider
// and the mission runner's percentage label, setting the bar to 0..1 at 0), Update.
// Without a bar the held time still completes the chore. `animator` is required.
#pragma once

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ws {

class Milking : public Component {
 public:
  Ref<Animator> animator;       // the character; its boolean `str` runs the milking clip
  float input = 0;              // axis value, this frame
  std::string str = "Milking";  // axis name and the animator's boolean
  Ref<Slider> progress;         // the progress bar; the screen manager's at start
  Ref<Text> progresstext;       // the percentage; the mission runner's at start
  float milkingtime = 5;        // seconds of holding from 0 to 1
  GameEvent MilkingDone;        // once, at 0.99
  float t = 0;                  // seconds held so far

  static void Reflect(TypeBuilder<Milking>& t);

 private:
  void Start() override;
  void Update() override;

  bool idle_ = false;  // required reference empty
};

}  // namespace ws
