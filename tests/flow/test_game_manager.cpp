// Level manager and game manager: which level root is switched on, the start
// sequence on the black screen's events, pause and resume, and the two ends.
#include "game/flow/GlobalClass.h"
#include "game/flow/LevelManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "tests/flow/FlowWorld.h"

using namespace ws;
using namespace flowtest;

namespace {
struct GameManagerTest : FlowTest {};
}  // namespace

// The start level counts from one and the roots from zero, so start level 3 switches on root 2. A
// root left active in the scene wins over the chosen level: with root 5 active, start level 3 is
// ignored. With six roots, 0 and 7 are both out of range and fall back to root 0 with an error.
TEST_F(GameManagerTest, LevelManagerSwitchesOnOneRoot) {
  struct Row {
    const char* name;
    int roots;
    int startlevel;
    int activeInScene;  // root left active in the scene, -1 for none
    int expectActive;   // the one root active after start, -1 for none
    int curLevel;
    int testLevelNum;
    bool error;
  };
  const Row rows[] = {
      {"chosen level", 6, 3, -1, 2, 3, -1, false},
      {"root left active is played", 6, 3, 5, 5, 0, 5, false},
      {"no roots", 0, 3, -1, -1, 0, 1, false},
      {"no level chosen plays the first", 6, 0, -1, 0, 1, -1, true},
      {"start level past the last plays the first", 6, 7, -1, 0, 1, -1, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Closes the world of the row before, or the one the framework set up for the first row; the
    // framework's own TearDown closes the last.
    TearDown();
    SetUp();
    Scene* play = SceneManager::CreateScene("GamePlay");
    GameObject* go = GameObject::Create("LevelManager", play);
    auto* lm = go->AddComponent<LevelManager>();
    for (int i = 0; i < r.roots; ++i) {
      GameObject* root = GameObject::Create("Level" + std::to_string(i + 1), play);
      root->SetActive(i == r.activeInScene);
      lm->Levels.push_back(root);
    }
    // Static, so each row sets it, and before the first frame, in which the manager picks its
    // root.
    GlobalClass::startlevel = r.startlevel;
    Frames(1);
    for (int i = 0; i < r.roots; ++i)
      EXPECT_EQ(lm->Levels[i]->activeSelf(), i == r.expectActive) << i;
    EXPECT_EQ(lm->curLevel, r.curLevel);
    EXPECT_EQ(lm->testLevelNum, r.testLevelNum);
    EXPECT_EQ(ErrorLogged("start level"), r.error);
    if (r.error) {
      // The fallback also corrects the global value, so that later readers see the level really
      // being played.
      EXPECT_EQ(GlobalClass::startlevel, 1);
    }
  }
}

TEST_F(GameManagerTest, BlackScreenEventsDriveTheStartSequence) {
  MainWorld m = MainWorld::Build(3);
  PlayWorld p = PlayWorld::Build({1});
  Frames(1);
  EXPECT_FALSE(m.uiCamera->GetComponent<AudioListener>()->enabled());
  EXPECT_FALSE(p.camera->enabled());

  m.ui->BlackScreen->Show();
  // Sixteen frames, enough for the cover to finish showing. Showing alone must start nothing.
  Run(1);
  EXPECT_FALSE(p.camera->enabled());
  EXPECT_FALSE(m.ui->GamePlay->gameObject().activeSelf());

  m.ui->BlackScreen->Hide();
  // Checked without a frame in between: the camera is switched on within the Hide call itself.
  EXPECT_TRUE(p.camera->enabled());  // on hide started
  EXPECT_TRUE(Showing(m.ui->GamePlay));
  EXPECT_FALSE(m.ui->MissionStatement->gameObject().activeSelf());
  Run(1);
  EXPECT_TRUE(Showing(m.ui->MissionStatement));  // on hide finished
  EXPECT_EQ(m.ui->ObjectiveText->text, "Task 1");

  // Later fades of the level leave the start sequence alone.
  m.ui->GamePlay->Hide();
  m.ui->BlackScreen->Show();
  Run(1);
  m.ui->BlackScreen->Hide();
  Run(1);
  // If the start sequence still listened to the black screen, this second hide would have shown
  // the play screen again.
  EXPECT_FALSE(m.ui->GamePlay->gameObject().activeSelf());
}

// No main world is built here, so there is no black screen to wait for and the first frame enables
// the camera.
TEST_F(GameManagerTest, WithoutScreenManagerTheCameraStartsAtOnce) {
  PlayWorld p = PlayWorld::Build({1});
  Frames(1);
  EXPECT_TRUE(p.camera->enabled());
}

TEST_F(GameManagerTest, PauseAndResume) {
  MainWorld m = MainWorld::Build(3);
  PlayWorld p = PlayWorld::Build({1});
  Frames(1);
  // Switched off first, so that a visible banner after Paused can only come from the pause.
  m.ui->Banner(false);
  m.ui->Paused();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(p.overlay->renderEnabled());
  EXPECT_TRUE(m.BannerShown());
  EXPECT_EQ(m.AdRequests(1), 1);
  m.ui->Resumed();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(p.overlay->renderEnabled());
  EXPECT_FALSE(m.BannerShown());
  // Still one: the pause asks for an ad and resuming adds no request.
  EXPECT_EQ(m.AdRequests(1), 1);
}

// Reports both ends, one after the other, and checks that the second changes nothing. The win is
// given a delay of 1 s, so 0.5 s falls before its screen and 2 s after it. Without a screen
// manager only a win stops time.
TEST_F(GameManagerTest, TheFirstEndHolds) {
  struct Row {
    const char* name;
    bool withUi;
    bool winFirst;
    float secondAfter;  // seconds after the first end that the other end is reported
    bool won;
    float timeScale;  // after both screens had their time
  };
  const Row rows[] = {
      {"win, then loss during the delay", true, true, 0.5f, true, 0},
      {"win, then loss after the screen", true, true, 2, true, 0},
      {"loss, then win during the delay", true, false, 0.5f, false, 0},
      {"loss without screen manager keeps time running", false, false, 0.5f, false, 1},
      {"win without screen manager freezes time", false, true, 0.5f, true, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    // Stays full of null pointers in the rows without a screen manager, so each use of m below is
    // guarded by withUi.
    MainWorld m;
    if (r.withUi) m = MainWorld::Build(3);
    PlayWorld p = PlayWorld::Build({1});
    GlobalClass::startlevel = 1;
    Frames(1);
    if (r.withUi) {
      // Shown first, so that the later check proves that the end took the play screen away.
      m.ui->GamePlay->Show();
      m.ui->Banner(false);
    }
    Run(0.5f);
    auto end = [&p](bool win) {
      if (win)
        p.gm->LevelComplete(1);
      else
        p.gm->GameOver();
    };
    end(r.winFirst);
    // Reported in game time; a frozen game still gets its second report through.
    for (int i = 0; i < std::lround(r.secondAfter / kFrame); ++i) Frames(1);
    end(!r.winFirst);
    // Longer than the 1 s delay, so a screen wrongly started by the second report would be up by
    // now.
    Run(2);
    EXPECT_EQ(p.gm->levelup, r.won);
    EXPECT_EQ(p.gm->gameover, !r.won);
    EXPECT_EQ(Time::timeScale(), r.timeScale);
    EXPECT_FALSE(p.overlay->renderEnabled());
    if (r.withUi) {
      EXPECT_EQ(Showing(m.ui->LevelUp), r.won);
      EXPECT_EQ(Showing(m.ui->GameOver), !r.won);
      EXPECT_FALSE(m.ui->GamePlay->gameObject().activeSelf());
      // One request for two reports: the ignored end must not ask for another ad.
      EXPECT_EQ(m.AdRequests(1), 1);
      EXPECT_TRUE(m.BannerShown());
      EXPECT_EQ(Record("LevelData1"), r.won ? "{\"locked\":false}" : "{\"locked\":true}");
    }
  }
}

TEST_F(GameManagerTest, EndScreensWaitTheirDelayInGameTime) {
  struct Row {
    const char* name;
    bool win;
    float delay;  // seconds before the screen
  };
  const Row rows[] = {{"level complete, delay 1", true, 1},
                      {"level complete, delay 3", true, 3},
                      {"game over", false, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    MainWorld m = MainWorld::Build(3);
    PlayWorld p = PlayWorld::Build({1});
    Frames(1);
    Panel* screen = r.win ? m.ui->LevelUp.get() : m.ui->GameOver.get();
    if (r.win)
      p.gm->LevelComplete(r.delay);
    else
      p.gm->GameOver();
    // A pause in between holds the screen back: the delay runs in game time.
    m.ui->Paused();
    // Five seconds of real time exceed even the longest delay of 3 s, so a delay counted in real
    // time would show the screen here.
    Run(5);
    EXPECT_FALSE(screen->gameObject().activeSelf());
    m.ui->Resumed();
    // Stops two frames short of the delay and then runs four more, which leaves two frames of
    // tolerance either way. For a delay of 1 s that is 14 frames without the screen and 18 with
    // it, around the nominal 16.
    Run(r.delay - 0.125f);
    EXPECT_FALSE(screen->gameObject().activeSelf());
    // Time keeps running through the delay and freezes only with the screen.
    EXPECT_EQ(Time::timeScale(), 1);
    Run(0.25f);
    EXPECT_TRUE(Showing(screen));
    EXPECT_EQ(Time::timeScale(), 0);
  }
}
