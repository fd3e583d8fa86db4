/*
 * Carries a mission from its first statement to the win. Start prepares the bar, the button and
 * the clock; MissionDone counts reports; TaskCompleted then moves to the next objective or hands
 * the win to GameManager. These steps share index, count and allow, and the last of them shuts
 * reports out while an objective is closing. Timer runs beside this chain, rescheduling itself
 * until GameManager reports a win or a loss. Screen parts are looked up through UIManager and may
 * be absent, so their uses are guarded.
 */
#include "game/flow/MissionAI.h"

#include <cstdio>

#include "game/flow/FlowUi.h"
#include "game/flow/GameManager.h"
#include "game/flow/Tutorial.h"
#include "game/flow/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace ws {

std::string MissionAI::ClockText(const TimeSpan& span) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d : %02d", span.Minutes(), span.Seconds());
  return text;
}

void MissionAI::Awake() { instance = this; }

void MissionAI::OnDestroy() {
  // A level left before its mission started must not leave its listener on the
  // main scene's button.
  if (startButton_ && startListener_) startButton_->onClick.RemoveListener(startListener_);
  // Another mission may already have become the instance; only this one's own entry is cleared.
  if (instance.get() == this) instance.reset();
}

void MissionAI::Start() {
  onLevelStart.Invoke();
  count = 0;
  index = 0;
  UIManager* ui = UIManager::instance.get();
  if (!objective.empty()) {
    const Objective& first = objective[0];
    if (!first.Statement.empty() && ui) {
      ui->SetObjectiveText(first.Statement);
      const int bar = static_cast<int>(Control::ProgressBar);
      // The enum value serves as an index into Controls, so the size is checked before the lookup.
      GameObject* group =
          bar < static_cast<int>(ui->Controls.size()) ? ui->Controls[bar].get() : nullptr;
      progress = group ? group->GetComponentInChildren<Slider>(true) : nullptr;
      if (progress) {
        progress->SetMinValue(0);
        // Set up for the first objective alone; the LevelProgress block below replaces this range
        // with the whole mission's.
        progress->SetMaxValue(static_cast<float>(first.count));
        progress->SetValue(0);
        Transform& t = progress->transform();
        progresstext = t.childCount() > 0 ? t.GetChild(0)->GetComponent<Text>() : nullptr;
        if (progresstext) progresstext->text = "0%";
      }
    }
    if (ui && ui->MissionStatement) {
      startButton_ = ui->MissionStatement->gameObject().GetComponentInChildren<Button>(true);
      if (startButton_)
        startListener_ = startButton_->onClick.AddListener([self = Ref<MissionAI>(this)] {
          if (self) self->OnClickStart();
        });
    }
    allow = true;
    if (LevelProgress && progress) {
      // Objectives of 3 and 2 reports give a maximum of 5, so one report moves the bar by a fifth.
      int total = 0;
      for (const Objective& o : objective) total += o.count;
      progress->gameObject().SetActive(true);
      progress->SetMinValue(0);
      progress->SetMaxValue(static_cast<float>(total));
      progress->SetValue(0);
      levelBarTarget_ = 0;
    }
  }
  if (ui) {
    timer = ui->timer;
    timerfill = ui->fill;
    // The clock is scheduled here and not in OnClickStart, so it does not wait for the button; the
    // first tick comes after one second.
    Invoke("Timer", 1);
  }
}

void MissionAI::OnClickStart() {
  onLevelStart_onClick.Invoke();
  // Later presses (the panel returns for each objective) only do what the scene wired.
  if (startButton_) startButton_->onClick.RemoveAllListeners();
  // The listener went with the others, so OnDestroy has nothing left to remove.
  startListener_ = 0;
  flow::SetMarkers(true);
  if (testing) {
    index = test_task - 1;
    StartRoutine(TaskCompleted());
  }
  Log::Info("index: " + std::to_string(index));
  // The opening controls come from the mission's own lists. TaskCompleted applies an objective's
  // lists only after it has advanced index.
  ApplyControls(DeactiveControls, ActiveControls);
}

// Slides the bar from its current value to `to` in half a second. Callers must check progress
// first, as it is dereferenced here.
void MissionAI::TweenBar(float to) {
  Slider* bar = progress.get();
  Tween::Float(
      *bar, [bar] { return bar->value(); }, [bar](float v) { bar->SetValue(v); }, to, 0.5f);
}

void MissionAI::MissionDone() {
  // A report is dropped without counting while allow is off or when index names no objective,
  // which also covers an empty mission.
  if (!allow || index < 0 || index >= static_cast<int>(objective.size())) return;
  ++count;
  const int needed = objective[index].count;
  if (LevelProgress && progress) {
    // One step per accepted report, counted from the last step's target: the bar may
    // still be on its way there when reports come close together.
    levelBarTarget_ += 1;
    TweenBar(levelBarTarget_);
    if (progresstext) progresstext->text = flow::Percent(levelBarTarget_ / progress->maxValue());
  }
  if (count >= needed) {
    // The report that finishes an objective leaves a per-objective bar where it is.
    StartRoutine(TaskCompleted());
  } else if (!LevelProgress && progress) {
    // With 4 reports needed, the second one sends the bar to 2 and the text to 2 / 4. The division
    // is sound because needed exceeds a count that was just raised.
    TweenBar(static_cast<float>(count));
    if (progresstext) progresstext->text = flow::Percent(static_cast<float>(count) / needed);
  }
  // Reached by each accepted report, including the one that finishes an objective.
  if (Tutorial::Instance) Tutorial::Instance->TutorialComplete();
}

void MissionAI::LateMissionDone(float delay) { Invoke("MissionDone", delay); }

void MissionAI::ResetMissionAI() { count = 0; }

// A routine, so the one-second pause does not block the game. The finished objective's event fires
// before the pause; the next statement or the level's end follows it.
Routine MissionAI::TaskCompleted() {
  allow = false;  // reports during the pause between objectives are lost
  if (index >= 0 && index < static_cast<int>(objective.size()))
    objective[index].onTaskComplete.Invoke();
  co_await WaitForSeconds{1};
  allow = true;
  UIManager* ui = UIManager::instance.get();
  if (index + 1 < static_cast<int>(objective.size())) {
    ++index;
    // Reset together with index, so surplus reports do not carry over into the next objective.
    count = 0;
    if (ui) {
      ui->SetObjectiveText(objective[index].Statement);
      flow::Show(ui->MissionStatement);
      if (!LevelProgress && progress)
        progress->SetMaxValue(static_cast<float>(objective[index].count));
      TaskRelatedControls();
    }
    co_return;
  }
  // Past the last objective: index stays on it, and the win is announced before the markers and
  // controls go away.
  onLevelComplete.Invoke();
  flow::SetMarkers(false);
  if (ui) ui->HideAllControls();
  if (GameManager::instance) GameManager::instance->LevelComplete(1);
}

void MissionAI::TaskRelatedControls() {
  Log::Info("index: " + std::to_string(index));
  // The method is also exposed as an operation, so index may be out of range when it is called
  // from elsewhere.
  if (index < 0 || index >= static_cast<int>(objective.size())) return;
  ApplyControls(objective[index].DeactiveControls, objective[index].ActiveControls);
}

void MissionAI::ApplyControls(const std::vector<Control>& off, const std::vector<Control>& on) {
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  // Off first, then on: a group in both lists ends switched on.
  for (Control c : off) ui->SetControls(c, false);
  for (Control c : on) ui->SetControls(c, true);
}

// One tick of the level clock. It updates the text and the gauge, then schedules the next tick.
void MissionAI::Timer() {
  ++time;
  timespan.totalSeconds = time;
  if (timer) timer->text = ClockText(timespan);
  GameManager* gm = GameManager::instance.get();
  if (timerfill) {
    // With LevelTime 300, 75 elapsed seconds leave the gauge at 0.75, and it reaches 0 at 300.
    timerfill->SetFillAmount(1.0f - static_cast<float>(time) / LevelTime);
    // The loss is read from the gauge itself, so a level without one does not end by time.
    if (timerfill->fillAmount() == 0 && gm) gm->GameOver();
  }
  // Checked after the possible GameOver call, so a loss flagged by this tick also stops the clock.
  // Without a GameManager it keeps ticking.
  if (!(gm && (gm->gameover || gm->levelup))) Invoke("Timer", 1);
}

void MissionAI::Objective::Reflect(TypeBuilder<Objective>& t) {
  t.Field("Statement", &Objective::Statement);
  t.Field("count", &Objective::count);
  t.Field("DeactiveControls", &Objective::DeactiveControls);
  t.Field("ActiveControls", &Objective::ActiveControls);
  t.Field("onTaskComplete", &Objective::onTaskComplete);
}

void MissionAI::Reflect(TypeBuilder<MissionAI>& t) {
  t.Field("DeactiveControls", &MissionAI::DeactiveControls);
  t.Field("ActiveControls", &MissionAI::ActiveControls);
  t.Field("onLevelStart", &MissionAI::onLevelStart);
  t.Field("onLevelStart_onClick", &MissionAI::onLevelStart_onClick);
  t.Field("onLevelComplete", &MissionAI::onLevelComplete);
  t.Field("objective", &MissionAI::objective);
  t.Field("LevelProgress", &MissionAI::LevelProgress);
  t.Field("LevelTime", &MissionAI::LevelTime);
  t.Field("count", &MissionAI::count);
  t.Field("index", &MissionAI::index);
  t.Field("testing", &MissionAI::testing);
  t.Field("test_task", &MissionAI::test_task);
  t.Field("allow", &MissionAI::allow);
  t.Static("instance", &MissionAI::instance, kReadOnly);
  t.Field("progress", &MissionAI::progress);
  t.Field("progresstext", &MissionAI::progresstext);
  // Shown as plain total seconds with no setter, since Timer derives it from time.
  t.Property(
      "timespan", [](const MissionAI& m) { return m.timespan.totalSeconds; }, nullptr,
      kNotSerialized);
  t.Field("timer", &MissionAI::timer);
  t.Field("timerfill", &MissionAI::timerfill);
  t.Field("time", &MissionAI::time);
  t.Op("MissionDone", &MissionAI::MissionDone);
  t.Op("LateMissionDone", &MissionAI::LateMissionDone);
  t.Op("ResetMissionAI", &MissionAI::ResetMissionAI);
  t.Op("OnClickStart", &MissionAI::OnClickStart);
  t.Op("TaskCompleted", &MissionAI::TaskCompleted);
  t.Op("TaskRelatedControls", &MissionAI::TaskRelatedControls);
  t.Op("Timer", &MissionAI::Timer);
}

WORKSITE_COMPONENT(MissionAI)
WORKSITE_RECORD(MissionAI::Objective)

}  // namespace ws
