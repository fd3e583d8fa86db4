// The screen manager: stored progress, lock display, playing and loading a level,
// leaving it, and the calls to the ad facade.
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "game/flow/GlobalClass.h"
#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"
#include "platform/core/SaveStore.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "tests/flow/FlowWorld.h"

using namespace ws;
using namespace flowtest;

namespace {

// Exercises the screen manager against records in a real data folder. The usual path is to write
// records, build the UI world, run a frame so that the manager reads them, call a button handler
// and run simulated time. A lock then shows in up to three places that are compared: the record's
// text, LevelData in memory and the level's button. File times show whether a record was written.
// The gameplay scene is entry 3 of this list, the index the tests load it by, so the order must
// stay.
const std::vector<std::string> kBuildList = {"Consent", "Splash", "MainMenu",
                                             "tests/flow/fixtures/GamePlay.json"};

struct UIManagerTest : FlowTest {
  void SetUp() override {
    FlowTest::SetUp();
    SceneManager::SetBuildList(kBuildList);
  }
};

// Throws when the record has no file, so it suits only records known to exist.
std::filesystem::file_time_type Stamp(const std::string& id) {
  return std::filesystem::last_write_time(SaveStore::PathOf(id));
}

}  // namespace

TEST_F(UIManagerTest, FirstRunCreatesOneRecordPerLevelWithOnlyTheFirstOpen) {
  MainWorld w = MainWorld::Build(20);
  Frames(1);
  EXPECT_TRUE(Logged("First Run"));
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Record("LevelData" + std::to_string(i)),
              i == 0 ? "{\"locked\":false}" : "{\"locked\":true}");
    EXPECT_EQ(w.ui->LevelData[i].locked, i != 0);
  }
  // Keys count from 0, so twenty levels end at LevelData19.
  EXPECT_EQ(Record("LevelData20"), "<none>");
}

// A first run killed after any number of its writes leaves a store from which the next
// start can play level 1, and that start ends with the same records as an uncut run.
TEST_F(UIManagerTest, AFirstRunCutShortAtAnyWriteIsRepairedByTheNextStart) {
  constexpr int kLevels = 5;
  for (int cut = 0; cut <= kLevels; ++cut) {
    SCOPED_TRACE("killed after " + std::to_string(cut) + " writes");
    TearDown();
    SetUp();
    int writes = 0;
    // Writes up to the cut pass and the later ones fail: with cut 2 the first two are kept and the
    // third and onwards are lost.
    SetAtomicWriteCrashHookForTests([&](const std::string&) { return ++writes > cut; });
    MainWorld::Build(kLevels);
    Frames(1);
    // The hook refers to the local counter and would also stop the repair, so it goes before the
    // next start.
    SetAtomicWriteCrashHookForTests(nullptr);
    // The next start, on the same data folder.
    Engine::Reset();
    // The pieces are reset one by one instead of through TearDown and SetUp, because the partial
    // records have to survive into the second start.
    Application::Reset();
    Application::SetDataFolder(dataDir);
    Preferences::Reload();
    SceneManager::CreateScene("Main");
    SceneManager::SetBuildList(kBuildList);
    MainWorld w = MainWorld::Build(kLevels);
    Frames(1);
    ASSERT_EQ(w.ui->LevelData.size(), size_t(kLevels));
    EXPECT_FALSE(w.ui->LevelData[0].locked);
    for (int i = 0; i < kLevels; ++i)
      EXPECT_EQ(Record("LevelData" + std::to_string(i)),
                i == 0 ? "{\"locked\":false}" : "{\"locked\":true}")
          << i;
  }
}

TEST_F(UIManagerTest, AStoreWithEveryLevelLockedOpensLevelOneAgain) {
  // The records exist, so this is no first run; the repair has to rewrite record 0 and leave the
  // others as they are.
  for (int i = 0; i < 3; ++i) SaveStore::Write(UIManager::LevelKey(i), "{\"locked\":true}");
  MainWorld w = MainWorld::Build(3);
  Frames(1);
  EXPECT_TRUE(Logged("Not First Run"));
  EXPECT_FALSE(w.ui->LevelData[0].locked);
  EXPECT_EQ(Record("LevelData0"), "{\"locked\":false}");
  EXPECT_EQ(Record("LevelData1"), "{\"locked\":true}");
}

// Something other than a file where a record belongs is reported and left alone: the
// first run does not write over it and no read blocks on it.
TEST_F(UIManagerTest, RecordsThatAreNotFilesAreReportedAndNeverOverwritten) {
  namespace fs = std::filesystem;
  struct Row {
    const char* name;
    const char* id;
    std::function<void(const std::string& path)> make;
  };
  const Row rows[] = {
      {"first record a folder", "LevelData0",
       [](const std::string& p) { fs::create_directory(p); }},
      {"first record a dangling link", "LevelData0",
       [](const std::string& p) { fs::create_symlink(p + ".gone", p); }},
      {"a level record a FIFO", "LevelData1",
       [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    // Record 0 has to exist here, or the run would count as a first one and write records.
    if (std::string(r.id) != "LevelData0") SaveStore::Write("LevelData0", "{\"locked\":false}");
    const std::string path = SaveStore::PathOf(r.id);
    r.make(path);
    // Looks at the entry itself without following a link; a dangling link would otherwise read as
    // missing.
    const fs::file_type before = fs::symlink_status(path).type();
    ClearLog();
    MainWorld w = MainWorld::Build(3);
    Frames(1);
    EXPECT_TRUE(Logged("Not First Run"));
    EXPECT_TRUE(ErrorLogged("is not a regular file"));
    EXPECT_EQ(fs::symlink_status(path).type(), before);
    // Level 1 stays playable even in the rows where its own record cannot be read.
    EXPECT_FALSE(w.ui->LevelData[0].locked);
  }
}

TEST_F(UIManagerTest, LaterRunsReadTheStoreAndWriteNothing) {
  struct Row {
    const char* name;
    const char* record3;  // text of LevelData3 before the run; nullptr: missing
    bool locked3;
    bool errorLogged;
  };
  // Named so that the pointer kept in the row stays valid. A parser that recursed for each bracket
  // could run out of stack on this text, so it must be refused with an error.
  const std::string deepRecord = std::string(30000, '[') + std::string(30000, ']');
  // A missing record is silent; one that cannot be used logs an error. In both cases the level
  // reads as open, as with 1 where a boolean belongs.
  const Row rows[] = {
      {"stored record", "{\"locked\":false}", false, false},
      {"missing record reads as playable", nullptr, false, false},
      {"a record that is not JSON reads as playable", "locked!", false, true},
      {"wrong member type keeps the default", "{\"locked\":1}", false, true},
      {"a record nested 30,000 deep reads as playable", deepRecord.c_str(), false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    for (int i = 0; i < 5; ++i)
      SaveStore::Write(UIManager::LevelKey(i), i == 0 ? "{\"locked\":false}" : "{\"locked\":true}");
    if (r.record3)
      SaveStore::Write("LevelData3", r.record3);
    else
      SaveStore::Delete("LevelData3");
    // Back-date every record so that any write would show.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& f : std::filesystem::directory_iterator(dataDir))
      std::filesystem::last_write_time(f, old);
    ClearLog();

    MainWorld w = MainWorld::Build(5);
    Frames(1);
    EXPECT_TRUE(Logged("Not First Run"));
    // "Not First Run" contains this text, so Logged has to compare whole messages.
    EXPECT_FALSE(Logged("First Run"));
    ASSERT_EQ(w.ui->LevelData.size(), 5u);
    EXPECT_FALSE(w.ui->LevelData[0].locked);
    EXPECT_TRUE(w.ui->LevelData[1].locked);
    EXPECT_EQ(w.ui->LevelData[3].locked, r.locked3);
    // Covers the whole folder, so a newly created file would show as well.
    for (const auto& f : std::filesystem::directory_iterator(dataDir))
      EXPECT_EQ(std::filesystem::last_write_time(f), old) << f.path();
    EXPECT_EQ(ErrorLogged("LevelData3"), r.errorLogged);
  }
}

TEST_F(UIManagerTest, LevelButtonsShowTheirLocks) {
  struct Row {
    const char* name;
    bool devBuild;
    std::vector<bool> interactable;
  };
  const Row rows[] = {
      {"release build", false, {true, true, false}},
      {"development build opens every level in memory", true, {true, true, true}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    SaveStore::Write("LevelData0", "{\"locked\":false}");
    SaveStore::Write("LevelData1", "{\"locked\":false}");
    SaveStore::Write("LevelData2", "{\"locked\":true}");
    // Set before the world is built, so that it is in place when the manager reads the locks.
    Application::SetDevelopmentBuild(r.devBuild);
    MainWorld w = MainWorld::Build(3);
    Frames(1);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      Button* b = w.levelButtons[i];
      EXPECT_EQ(b->interactable(), r.interactable[i]);
      // The button's children go by position: 1 is the picture, 2 the lock mark.
      auto* picture = b->transform().GetChild(1)->GetComponent<Image>();
      const auto& expected =
          r.interactable[i] ? w.ui->unlocked_Sprites[i] : w.ui->locked_Sprites[i];
      EXPECT_EQ(picture->sprite, expected);
      // The picture takes the size of its sprite, so locked and unlocked sprites may differ in
      // size.
      EXPECT_EQ(picture->GetComponent<RectTransform>()->sizeDelta, expected->size());
      EXPECT_EQ(b->transform().GetChild(2)->gameObject().activeSelf(), !r.interactable[i]);
    }
    // The store keeps the real lock.
    EXPECT_EQ(Record("LevelData2"), "{\"locked\":true}");
  }
}

TEST_F(UIManagerTest, PlayButtonFollowsThePageOnScreen) {
  MainWorld w = MainWorld::Build(3);
  Frames(1);
  EXPECT_TRUE(w.ui->play->interactable());
  w.ui->scroll->ChangePage(1);
  Frames(1);
  EXPECT_FALSE(w.ui->play->interactable());
  w.ui->LevelData[1].locked = false;
  // Only the data in memory changed and nothing was told of it, so the button must be brought up
  // to date frame by frame.
  Frames(1);
  EXPECT_TRUE(w.ui->play->interactable());
}

TEST_F(UIManagerTest, WinningUnlocksExactlyTheNextLevel) {
  struct Row {
    const char* name;
    int startlevel;
    int unlocked;  // index written open, -1 for none
  };
  // startlevel counts from 1, so it is also the index from 0 of the level after it: winning level
  // 3 opens index 3. With five levels, 5 points past the end and nothing is written.
  const Row rows[] = {
      {"first level won", 1, 1},
      {"middle level won", 3, 3},
      {"last level won writes nothing", 5, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    MainWorld w = MainWorld::Build(5);
    Frames(1);
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& f : std::filesystem::directory_iterator(dataDir))
      std::filesystem::last_write_time(f, old);
    GlobalClass::startlevel = r.startlevel;
    w.ui->LevelCompleted();
    for (int i = 1; i < 5; ++i) {
      SCOPED_TRACE(i);
      const std::string id = UIManager::LevelKey(i);
      EXPECT_EQ(Record(id), i == r.unlocked ? "{\"locked\":false}" : "{\"locked\":true}");
      // Rewriting a record with the same text would show here, though not in the text check above.
      EXPECT_EQ(Stamp(id) != old, i == r.unlocked);
      EXPECT_EQ(w.levelButtons[i]->interactable(), i == r.unlocked);
    }
  }
}

TEST_F(UIManagerTest, LockedLevelReturnsToTheSelection) {
  MainWorld w = MainWorld::Build(3);
  Frames(1);
  w.ui->LevelSelection->Show();
  Run(1);
  w.ui->PlayLevel(2);
  Run(1);
  EXPECT_TRUE(Logged("Locked"));
  EXPECT_TRUE(Showing(w.ui->LevelSelection));
  EXPECT_FALSE(w.ui->Loading->gameObject().activeSelf());
  // The lock is checked before the level number is stored or a load begins, so a refused level
  // leaves both untouched.
  EXPECT_EQ(GlobalClass::startlevel, 0);
  EXPECT_FALSE(w.ui->async);
  EXPECT_FALSE(SceneManager::IsLoaded("GamePlay"));
}

TEST_F(UIManagerTest, LoadingBarRunsTenSecondsThenTheBlackScreenClosesIt) {
  MainWorld w = MainWorld::Build(3);
  Frames(1);
  w.ui->PlayLevel(0);
  EXPECT_TRUE(Logged("GlobalClass: 1"));
  EXPECT_EQ(GlobalClass::startlevel, 1);
  EXPECT_FALSE(w.background->activeSelf());
  EXPECT_FALSE(Input::controlsEnabled());
  ASSERT_TRUE(w.ui->async);

  Run(2);
  // The bar stays empty for 2 s and then fills in 8 s, which gives the 10 s in all.
  EXPECT_EQ(w.ui->load->value(), 0);
  Run(4);  // half-way through the 8 s tween
  const float mid = w.ui->load->value();
  EXPECT_GT(mid, 0.5f);
  EXPECT_LT(mid, 1);
  EXPECT_EQ(w.ui->loadingtext->text, std::to_string(static_cast<int>(mid * 100)) + "%");
  EXPECT_FALSE(SceneManager::IsLoaded("GamePlay"));  // held back until the bar is full
  EXPECT_FALSE(Logged("LoadingCompleted"));

  Run(4);
  EXPECT_TRUE(Logged("LoadingCompleted"));
  EXPECT_EQ(w.ui->load->value(), 1);
  EXPECT_EQ(w.ui->loadingtext->text, "100%");
  // Controls go off when the load begins, so they have to come back with its end, or the level
  // could not be played.
  EXPECT_TRUE(Input::controlsEnabled());
  Frames(2);
  EXPECT_TRUE(SceneManager::IsLoaded("GamePlay"));
  EXPECT_TRUE(Showing(w.ui->Loading));

  // The black screen finishing its show closes the loading screen, once.
  EXPECT_EQ(w.AdRequests(0), 0);
  w.ui->BlackScreen->Show();
  Run(1);
  EXPECT_FALSE(w.ui->Loading->gameObject().activeSelf());
  EXPECT_FALSE(w.ui->BackGround->gameObject().activeSelf());
  EXPECT_EQ(w.ui->load->value(), 0);
  EXPECT_EQ(w.ui->loadingtext->text, "0%");
  EXPECT_EQ(w.AdRequests(0), 1);
  // A second show must not run the closing step again; a listener that stayed attached would raise
  // the request count to 2.
  w.ui->BlackScreen->Show();
  Run(1);
  EXPECT_EQ(w.AdRequests(0), 1);
}

TEST_F(UIManagerTest, LeavingALevelUnfreezesAndUnloads) {
  struct Row {
    const char* name;
    void (UIManager::*leave)();
    int page;  // scroller page before leaving
    int pageAfter;
    bool backgroundOn;
    bool bannerAfter;
    bool controlsHidden;
    bool loadingAgain;  // Restart loads the level again
  };
  // Next moves the scroller by one page and stops at the last, page 2 of 0 to 2. It leaves the
  // controls as they were, unlike the other two.
  const Row rows[] = {
      {"Restart", &UIManager::Restart, 0, 0, false, false, true, true},
      {"Home", &UIManager::Home, 0, 0, true, true, true, false},
      {"Next", &UIManager::Next, 0, 1, true, false, false, false},
      {"Next on the last page", &UIManager::Next, 2, 2, true, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    MainWorld w = MainWorld::Build(3);
    Frames(1);
    SceneManager::LoadScene(3, LoadSceneMode::Additive);
    Frames(1);
    ASSERT_TRUE(SceneManager::IsLoaded("GamePlay"));
    w.ui->scroll->ChangePage(r.page);
    w.ui->SetControls(Control::Joystick, true);
    GlobalClass::startlevel = 1;
    w.background->SetActive(false);  // a level is running
    Time::SetTimeScale(0);           // left from an end screen
    // Starts from the opposite state, so the handler itself must change the banner.
    w.ui->Banner(!r.bannerAfter);

    (w.ui->*r.leave)();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(w.BannerShown(), r.bannerAfter);
    EXPECT_EQ(w.background->activeSelf(), r.backgroundOn);
    // The freeze ends at once but the unloading comes later: the scene is still there at 0.5 s and
    // gone at 1.25 s.
    Run(0.5f);
    EXPECT_TRUE(SceneManager::IsLoaded("GamePlay"));
    Run(0.75f);
    EXPECT_FALSE(SceneManager::IsLoaded("GamePlay"));
    EXPECT_EQ(w.ui->scroll->currentPage(), r.pageAfter);
    EXPECT_EQ(w.ui->Controls[0]->activeSelf(), !r.controlsHidden);
    Run(1);
    EXPECT_EQ(w.ui->async != nullptr, r.loadingAgain);
    // Next only turns the page; the level number changes when a level is played.
    EXPECT_EQ(GlobalClass::startlevel, 1);
  }
}

TEST_F(UIManagerTest, StartingWhileTheSceneIsStillLoadedReusesIt) {
  MainWorld w = MainWorld::Build(3);
  Frames(1);
  SceneManager::LoadScene(3, LoadSceneMode::Additive);
  Frames(2);
  w.ui->Loading->Show();
  w.ui->StartLoading();
  EXPECT_FALSE(w.ui->async);  // no second load, no bar
  Run(1);
  EXPECT_FALSE(w.ui->Loading->gameObject().activeSelf());
  // Reuse takes the same closing step as a full load, including its request.
  EXPECT_EQ(w.AdRequests(0), 1);
}

TEST_F(UIManagerTest, AdFacadeIsOptional) {
  struct Row {
    const char* name;
    bool withSdk;
  };
  for (const Row& r : {Row{"with facade", true}, Row{"without facade", false}}) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    // Without the facade w.sdk is null and the calls below must do nothing.
    MainWorld w = MainWorld::Build(3, r.withSdk);
    Frames(1);
    w.ui->ShowAdSquence(1);
    EXPECT_EQ(w.AdRequests(1), r.withSdk ? 1 : 0);
    w.ui->Banner(true);
    EXPECT_EQ(w.BannerShown(), r.withSdk);
    w.ui->Banner(false);
    EXPECT_FALSE(w.BannerShown());
    if (w.sdk) {
      w.sdk->moreFunURL = "https://play.google.com/store/apps/developer?id=Pelmo";
      w.sdk->rateUsURL = "market://details?id=";
    }
    w.ui->MoreGames();
    w.ui->RateUs();
    ASSERT_EQ(Application::openedUrls().size(), r.withSdk ? 2u : 0u);
    if (r.withSdk) {
      // Links open in the order of the calls, and are compared with what the accessors return and
      // not with the bare fields.
      EXPECT_EQ(Application::openedUrls()[0], w.sdk->MoreFunURL());
      EXPECT_EQ(Application::openedUrls()[1], w.sdk->RateUsURL());
    }
  }
}

TEST_F(UIManagerTest, MissionStatementMovesUnderTheGamePlayPanelAfterOneSecond) {
  MainWorld w = MainWorld::Build(3);
  Run(0.9f);
  // The move waits a second, so a lookup by parent right after start-up finds the old place.
  EXPECT_NE(w.ui->MissionStatement->transform().parent(), &w.ui->GamePlay->transform());
  Run(0.2f);
  EXPECT_EQ(w.ui->MissionStatement->transform().parent(), &w.ui->GamePlay->transform());
}
