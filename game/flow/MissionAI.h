// The mission runner of one level: an ordered list of objectives, each finished by a
// number of task reports (MissionDone) from the level's machines and chores. Drives
// the progress bar of the ProgressBar control group, shows each objective in the
// MissionStatement panel, switches control groups per objective, pauses 1 s between
// objectives and wins the level after the last one. Also runs the level clock: the
// elapsed time counts up in "MM : SS" while the time-left gauge empties; an empty
// gauge loses the level.
//
// Callbacks: Awake (becomes `instance`), Start (first statement, bar, clock after
// 1 s). The clock and the statement's button are connected only when the screen
// manager exists. Logs "index: <n>" when an objective's controls are applied.
#pragma once

#include <string>
#include <vector>

#include "game/flow/Control.h"
#include "game/flow/TimeSpan.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ws {

class MissionAI : public Component {
 public:
  struct Objective {
    std::string Statement;                  // shown in the mission statement panel
    int count = 0;                          // task reports that finish the objective
    std::vector<Control> DeactiveControls;  // switched off when the objective begins
    std::vector<Control> ActiveControls;    // switched on when the objective begins
    GameEvent onTaskComplete;               // raised when the objective is finished

    static void Reflect(TypeBuilder<Objective>& t);
  };

  std::vector<Control> DeactiveControls;  // switched off when the player starts
  std::vector<Control> ActiveControls;    // switched on when the player starts
  GameEvent onLevelStart;                 // raised first thing at start
  GameEvent onLevelStart_onClick;         // raised when the player starts the mission
  GameEvent onLevelComplete;              // raised when the last objective is finished
  std::vector<Objective> objective;       // the mission, in order
  bool LevelProgress = false;  // one bar for the whole mission instead of one per objective
  float LevelTime = 300;       // seconds allowed for the level
  int count = 0;               // reports counted for the current objective
  int index = 0;               // the current objective
  bool testing = false;        // developer shortcut: begin at objective test_task
  int test_task = 0;           // 1-based objective to begin at when testing
  bool allow = false;          // reports are accepted
  static inline Ref<MissionAI> instance;
  Ref<Slider> progress;    // the ProgressBar group's slider
  Ref<Text> progresstext;  // percentage, on the bar's first child
  TimeSpan timespan;       // elapsed time of the level
  Ref<Text> timer;         // elapsed-time display (the screen manager's)
  Ref<Image> timerfill;    // time-left gauge (the screen manager's)
  int time = 0;            // elapsed whole seconds

  void Start() override;
  void MissionDone();
  void LateMissionDone(float delay);  // seconds of game time
  void ResetMissionAI();
  void OnClickStart();
  Routine TaskCompleted();
  void TaskRelatedControls();
  void Timer();

  // "MM : SS" of a span (61 s: "01 : 01").
  static std::string ClockText(const TimeSpan& span);

  static void Reflect(TypeBuilder<MissionAI>& t);

 private:
  void Awake() override;
  void OnDestroy() override;
  void ApplyControls(const std::vector<Control>& off, const std::vector<Control>& on);
  void TweenBar(float to);

  Ref<Button> startButton_;  // the statement's button while OnClickStart listens to it
  int startListener_ = 0;
  float levelBarTarget_ = 0;  // whole-level bar: where the last accepted report sent it
};

}  // namespace ws
