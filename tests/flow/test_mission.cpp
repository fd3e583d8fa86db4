// The mission runner: counting reports, the progress bar and its text, the pause
// between objectives, control groups, the statement's button, and the level clock.
#include "game/flow/GlobalClass.h"
#include "game/flow/Tutorial.h"
#include "platform/core/Preferences.h"
#include "platform/core/Time.h"
#include "tests/flow/FlowWorld.h"

using namespace ws;
using namespace flowtest;

namespace {

// Drives the mission runner with reports and simulated time and checks the bar, the texts, the
// control groups and the end of the level. The usual path is to build the UI world first and the
// level world second, run one frame so that the runner hooks itself to the statement's button,
// press it, then alternate MissionDone with Run. The lengths given to Run fall just short of a
// delay or just past it. The fixture holds both worlds, so a test that loops over rows has to tear
// down, set up and build again for each row.
struct MissionTest : FlowTest {
  MainWorld m;
  PlayWorld p;
  // A main world with `counts` objectives, started and with the mission begun.
  void Begin(const std::vector<int>& counts, bool levelProgress = false) {
    m = MainWorld::Build(3);
    p = PlayWorld::Build(counts, levelProgress);
    Frames(1);
    PressStart();
  }
  // The player presses the statement's button (the panel is up by then).
  void PressStart() {
    m.ui->MissionStatement->Show();
    // A fatal assertion leaves only this helper, so after a refused click the calling test still
    // runs on.
    ASSERT_TRUE(m.startButton->Click());
  }
  Slider* Bar() const {
    return m.ui->Controls[static_cast<int>(Control::ProgressBar)]->GetComponentInChildren<Slider>(
        true);
  }
  Text* BarText() const { return Bar()->transform().GetChild(0)->GetComponent<Text>(); }
};

}  // namespace

TEST_F(MissionTest, ProgressTextPerReport) {
  struct Step {
    float barValue;
    float barMax;
    const char* text;
  };
  struct Row {
    const char* name;
    bool levelProgress;
    std::vector<Step> afterEachReport;  // 1.5 s after each report
  };
  // Percentages are cut, not rounded: 2 of 3 reports give 66.67 and show 66%. The finishing report
  // of the first objective leaves value and text alone, while the maximum is already 3 because the
  // second objective has opened by the time of the check.
  const Row rows[] = {
      {"per objective",
       false,
       {{1, 2, "50%"},
        /* finishes the first: the bar stays */ {1, 3, "50%"},
        {1, 3, "33%"},
        {2, 3, "66%"}}},
      {"whole level",
       true,
       {{1, 5, "20%"}, {2, 5, "40%"}, {3, 5, "60%"}, {4, 5, "80%"}, {5, 5, "100%"}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    Begin({2, 3}, r.levelProgress);
    EXPECT_EQ(BarText()->text, "0%");
    for (size_t i = 0; i < r.afterEachReport.size(); ++i) {
      SCOPED_TRACE(i);
      p.mission->MissionDone();
      // Outlasts the bar's half-second tween and the 1 s pause between objectives, but ends before
      // the level-complete screen freezes time at 2 s.
      Run(1.5f);
      EXPECT_FLOAT_EQ(Bar()->value(), r.afterEachReport[i].barValue);
      EXPECT_FLOAT_EQ(Bar()->maxValue(), r.afterEachReport[i].barMax);
      EXPECT_EQ(BarText()->text, r.afterEachReport[i].text);
    }
  }
}

// Reports that come faster than the bar's half-second tween still move it one step each.
TEST_F(MissionTest, WholeLevelBarStepsOncePerReportHoweverCloseTheyCome) {
  Begin({2, 2}, true);
  p.mission->MissionDone();
  Run(0.1f);
  p.mission->MissionDone();  // finishes the first objective
  // Already 2 of 4, only 0.1 s after the first report: the text follows the count of reports, not
  // the moving bar.
  EXPECT_EQ(BarText()->text, "50%");
  Run(1.5f);
  EXPECT_FLOAT_EQ(Bar()->value(), 2);
  p.mission->MissionDone();
  Run(0.1f);
  p.mission->MissionDone();
  EXPECT_EQ(BarText()->text, "100%");
  Run(0.6f);
  // A tween aimed at the half-moved value plus one would stop short of 4; the target has to come
  // from the count.
  EXPECT_FLOAT_EQ(Bar()->value(), 4);
}

TEST_F(MissionTest, ObjectivesFollowEachOtherWithAPause) {
  Begin({1, 2});
  p.mission->MissionDone();
  // The report that reaches the required count closes the gate at once; it opens again when the
  // next objective starts.
  EXPECT_FALSE(p.mission->allow);
  p.mission->MissionDone();  // during the pause: lost
  Run(0.9f);
  EXPECT_EQ(p.mission->index, 0);
  EXPECT_EQ(m.ui->ObjectiveText->text, "Task 1");
  Run(0.2f);
  EXPECT_EQ(p.mission->index, 1);
  EXPECT_EQ(p.mission->count, 0);
  EXPECT_EQ(m.ui->ObjectiveText->text, "Task 2");
  EXPECT_TRUE(Showing(m.ui->MissionStatement));
  EXPECT_TRUE(p.mission->allow);
  p.mission->MissionDone();
  Run(1.5f);
  EXPECT_EQ(p.mission->count, 1);
  EXPECT_FALSE(p.gm->levelup);
}

TEST_F(MissionTest, LastObjectiveWinsTwoSecondsLater) {
  Begin({1, 1});
  int completed = 0;
  p.mission->onLevelComplete.AddListener([&completed] { ++completed; });
  m.ui->SetControls(Control::Joystick, true);
  p.mission->MissionDone();
  Run(1.5f);
  ClearLog();
  p.mission->MissionDone();
  Run(0.9f);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(m.ui->Controls[0]->activeSelf());
  Run(0.2f);  // 1 s: controls hidden, markers off, win reported
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(m.ui->Controls[0]->activeSelf());
  EXPECT_FALSE(p.overlay->renderEnabled());
  EXPECT_TRUE(p.gm->levelup);
  EXPECT_EQ(Time::timeScale(), 1);
  Run(1);  // 2 s: the level-complete screen, frozen
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Showing(m.ui->LevelUp));
  // A report after the end repeats the finishing step; the game manager ignores it.
  Time::SetTimeScale(1);
  p.mission->MissionDone();
  Run(1.5f);
  EXPECT_EQ(completed, 2);
  // The completion event fires again, but the request made for the win must not be repeated.
  EXPECT_EQ(m.AdRequests(1), 1);
}

TEST_F(MissionTest, ControlGroupsPerObjective) {
  m = MainWorld::Build(3);
  p = PlayWorld::Build({1, 1});
  p.mission->DeactiveControls = {Control::Joystick};
  p.mission->ActiveControls = {Control::MobileCraneControls, Control::ProgressBar};
  // Driving stands in both lists to fix the order: switching off comes first, switching on second.
  p.mission->objective[1].DeactiveControls = {Control::MobileCraneControls, Control::Driving};
  p.mission->objective[1].ActiveControls = {Control::Driving};
  Frames(1);
  m.ui->SetControls(Control::Joystick, true);
  auto on = [this](Control c) { return m.ui->Controls[static_cast<int>(c)]->activeSelf(); };
  PressStart();
  EXPECT_TRUE(Logged("index: 0"));
  EXPECT_FALSE(on(Control::Joystick));
  EXPECT_TRUE(on(Control::MobileCraneControls));
  EXPECT_TRUE(on(Control::ProgressBar));
  p.mission->MissionDone();
  Run(1.1f);
  EXPECT_TRUE(Logged("index: 1"));
  EXPECT_FALSE(on(Control::MobileCraneControls));
  EXPECT_TRUE(on(Control::Driving));  // in both lists: ends switched on
  // Neither list of the second objective names the bar, so it keeps the state the first one gave
  // it.
  EXPECT_TRUE(on(Control::ProgressBar));
}

TEST_F(MissionTest, StatementButtonStartsTheMissionOnce) {
  m = MainWorld::Build(3);
  p = PlayWorld::Build({1, 1});
  int starts = 0;
  p.mission->onLevelStart_onClick.AddListener([&starts] { ++starts; });
  int sceneWired = 0;
  m.startButton->onClick.AddListener([&sceneWired] { ++sceneWired; });
  p.overlay->SetRenderEnabled(false);
  Frames(1);
  PressStart();
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(p.overlay->renderEnabled());
  m.startButton->Click();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(m.startButton->onClick.listenerCount(), 0);
  EXPECT_EQ(sceneWired, 1);  // run-time listeners go with the first press
}

TEST_F(MissionTest, ALevelLeftBeforeItsStartLeavesNoListener) {
  m = MainWorld::Build(3);
  p = PlayWorld::Build({1});
  Frames(1);
  EXPECT_EQ(m.startButton->onClick.listenerCount(), 1);
  SceneManager::UnloadScene("GamePlay");
  Frames(1);
  // The button belongs to the main world, which stays when the level goes; a listener left behind
  // would outlive its mission.
  EXPECT_EQ(m.startButton->onClick.listenerCount(), 0);
}

TEST_F(MissionTest, TestingStartsAtTheChosenObjective) {
  m = MainWorld::Build(3);
  p = PlayWorld::Build({1, 2, 1});
  p.mission->testing = true;
  // The value counts from 1 and index from 0, so 2 begins at index 1. That objective passes
  // without a report, and the 1 s pause then leads to index 2, shown as Task 3.
  p.mission->test_task = 2;
  Frames(1);
  PressStart();
  EXPECT_EQ(p.mission->index, 1);
  EXPECT_FALSE(p.mission->allow);  // objective 1 finishes at once
  Run(1.1f);
  EXPECT_EQ(p.mission->index, 2);
  EXPECT_EQ(m.ui->ObjectiveText->text, "Task 3");
}

TEST_F(MissionTest, ResetNeedsTheFullCountAgainAndLeavesTheBar) {
  Begin({3});
  p.mission->MissionDone();
  p.mission->MissionDone();
  Run(1);
  p.mission->ResetMissionAI();
  EXPECT_FLOAT_EQ(Bar()->value(), 2);
  p.mission->MissionDone();
  p.mission->MissionDone();
  Run(1);
  // The count restarted from 0, so these two reports make 2 of 3 and not 4; the objective stays
  // open until a third.
  EXPECT_EQ(p.mission->index, 0);
  EXPECT_FALSE(p.gm->levelup);
  EXPECT_FLOAT_EQ(Bar()->value(), 2);
  p.mission->MissionDone();
  Run(2.5f);
  EXPECT_TRUE(p.gm->levelup);
}

TEST_F(MissionTest, MissionWithoutObjectivesCanOnlyBeLost) {
  m = MainWorld::Build(3);
  p = PlayWorld::Build({});
  p.mission->LevelTime = 2;
  Frames(1);
  p.mission->MissionDone();
  // There is no objective to count towards, so the report must have no effect on the count.
  EXPECT_EQ(p.mission->count, 0);
  Run(4);
  EXPECT_TRUE(p.gm->gameover);
}

TEST_F(MissionTest, LateReportAndTutorial) {
  m = MainWorld::Build(3);
  p = PlayWorld::Build({3});
  auto* tutorial = GameObject::Create("Tutorial", SceneManager::GetSceneByName("GamePlay"))
                       ->AddComponent<Tutorial>();
  int ended = 0;
  tutorial->OnTutorialComplete.AddListener([&ended] { ++ended; });
  Frames(1);
  p.mission->LateMissionDone(2);
  Run(1.9f);
  EXPECT_EQ(p.mission->count, 0);
  Run(0.2f);
  // The delayed report counts like a direct one, and does so here without the statement's button
  // having been pressed. It also ends the tutorial, which is stored and happens once.
  EXPECT_EQ(p.mission->count, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Preferences::GetInt("Tutorial"), 1);
  EXPECT_FALSE(Tutorial::Instance);
  p.mission->MissionDone();
  EXPECT_EQ(ended, 1);
}

// The tutorial's end wired to a task report (as a level may do) reports once.
TEST_F(MissionTest, TutorialEndWiredToAReportRunsOnce) {
  m = MainWorld::Build(3);
  p = PlayWorld::Build({3});
  auto* tutorial = GameObject::Create("Tutorial", SceneManager::GetSceneByName("GamePlay"))
                       ->AddComponent<Tutorial>();
  Ref<MissionAI> mission = p.mission;
  tutorial->OnTutorialComplete.AddListener([mission] { mission->MissionDone(); });
  Frames(1);
  p.mission->MissionDone();
  // One for the direct report and one for the report made by the listener. The tutorial has to be
  // over before its event fires, or the nested report would fire it again.
  EXPECT_EQ(p.mission->count, 2);
  EXPECT_FALSE(Tutorial::Instance);
}

TEST(MissionClock, ClockText) {
  struct Row {
    int64_t seconds;
    const char* text;
  };
  // Whole hours are dropped: 3661 s is 1 h, 1 min and 1 s, and shows the same text as 61.
  const Row rows[] = {
      {0, "00 : 00"}, {61, "01 : 01"}, {300, "05 : 00"}, {3599, "59 : 59"}, {3661, "01 : 01"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.seconds);
    EXPECT_EQ(MissionAI::ClockText(TimeSpan{r.seconds}), r.text);
  }
}

TEST_F(MissionTest, ClockCountsUpWhileTheGaugeEmpties) {
  m = MainWorld::Build(3);
  p = PlayWorld::Build({5});
  p.mission->LevelTime = 120;
  Frames(1);
  Run(0.9f);
  EXPECT_EQ(p.mission->time, 0);
  // About 61.15 s in all, of which 61 whole seconds count; the gauge is then at 1 - 61 / 120,
  // about 0.49.
  Run(60.25f);
  EXPECT_EQ(p.mission->time, 61);
  EXPECT_EQ(m.ui->timer->text, "01 : 01");
  EXPECT_NEAR(m.ui->fill->fillAmount(), 1 - 61.0f / 120, 1e-6f);
  // Frozen time stops the clock.
  Time::SetTimeScale(0);
  Run(10);
  EXPECT_EQ(p.mission->time, 61);
}

TEST_F(MissionTest, ClockRunningOutLosesOneSecondLater) {
  m = MainWorld::Build(3);
  p = PlayWorld::Build({5});
  p.mission->LevelTime = 10;
  Frames(1);
  Run(9.9f);
  EXPECT_FALSE(p.gm->gameover);
  Run(0.2f);
  EXPECT_TRUE(p.gm->gameover);
  EXPECT_EQ(m.ui->fill->fillAmount(), 0);
  EXPECT_EQ(m.ui->timer->text, "00 : 10");
  EXPECT_EQ(Time::timeScale(), 1);
  Run(0.75f);
  EXPECT_FALSE(m.ui->GameOver->gameObject().activeSelf());
  Run(0.375f);
  EXPECT_TRUE(Showing(m.ui->GameOver));
  EXPECT_EQ(Time::timeScale(), 0);
  // Time runs again here so that the unchanged clock shows the loss stopped it, not the freeze.
  Time::SetTimeScale(1);
  Run(3);
  EXPECT_EQ(p.mission->time, 10);  // the clock stopped with the loss
}

// The last report starts a 1 s pause before the win is reported, then 1 s before the
// level-complete screen. Where the clock runs out decides the level.
TEST_F(MissionTest, ClockAgainstWin) {
  struct Row {
    const char* name;
    float reportAt;  // seconds after start of the last (only) report; the clock ends at 10 s
    bool won;
  };
  // A last report at 9.5 s would become a win at 10.5 s, after the clock ends at 10 s. One at 8.5
  // s wins at 9.5 s, and the clock passing 10 s before the screen comes no longer matters.
  const Row rows[] = {
      {"clock runs out in the pause after the last report: lost", 9.5f, false},
      {"clock runs out after the win was reported: won", 8.5f, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    m = MainWorld::Build(3);
    p = PlayWorld::Build({1});
    p.mission->LevelTime = 10;
    Frames(1);
    PressStart();
    Run(r.reportAt);
    p.mission->MissionDone();
    Run(4);
    EXPECT_EQ(p.gm->levelup, r.won);
    EXPECT_EQ(p.gm->gameover, !r.won);
    EXPECT_EQ(Showing(m.ui->LevelUp), r.won);
    EXPECT_EQ(Showing(m.ui->GameOver), !r.won);
    EXPECT_EQ(Time::timeScale(), 0);
  }
}

TEST_F(MissionTest, GameplaySceneOnItsOwnHasNoClock) {
  // No main world is built, so the runner has to count reports and reach the win without the UI.
  p = PlayWorld::Build({1});
  Frames(1);
  Run(3);
  EXPECT_EQ(p.mission->time, 0);
  p.mission->MissionDone();
  Run(2.5f);
  EXPECT_TRUE(p.gm->levelup);
}
