// Splash loaders, the screen keeper and the timed splash.
#include <algorithm>

#include "game/flow/LoadingScene.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/SplashScene.h"
#include "game/flow/SplashScreen.h"
#include "game/flow/StayAwake.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/flow/FlowWorld.h"

using namespace ws;
using namespace flowtest;

namespace {

// Checks how the splash components bring in the next scene: poll until it is ready, fill a gauge,
// wait, fade and switch. The tests build the objects by hand and set the component's fields before
// the first frame starts it, then run simulated time to just before and just after the expected
// switch. Arrived wants both the scene and its marker object. A switch replaces the current scene
// and destroys the splash in it, so pointers to its objects are dead from then on.
struct SplashTest : FlowTest {
  void SetUp() override {
    FlowTest::SetUp();
    SceneManager::SetBuildList({"tests/flow/fixtures/Next.json", "MainMenu"});
  }
  static bool Arrived() { return SceneManager::IsLoaded("Next") && GameObject::Find("Arrived"); }
};

}  // namespace

TEST_F(SplashTest, GaugeFillsThenFadesThenSwitches) {
  struct Row {
    const char* name;
    bool gauge, cover, text;
    float switchAfter;  // seconds until the new scene is there
  };
  // First poll at start (not ready), next poll 1.5 s later finds the scene ready: 5 s of
  // gauge, 1 s of wait, 1 s of fade.
  const Row rows[] = {
      {"gauge, cover and text", true, true, true, 1.5f + 5 + 1 + 1},
      {"no cover: switch after the wait", true, false, true, 1.5f + 5 + 1},
      {"no gauge: switch once loaded", false, true, false, 0.25f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    GameObject* go = GameObject::Create("Splash");
    Image* gauge = r.gauge ? GameObject::Create("Gauge")->AddComponent<Image>() : nullptr;
    Image* cover = r.cover ? GameObject::Create("Cover")->AddComponent<Image>() : nullptr;
    Text* text = r.text ? GameObject::Create("Percent")->AddComponent<Text>() : nullptr;
    // Start values opposite to the final ones, so a full gauge and a dark cover can only come from
    // the splash.
    if (gauge) gauge->SetFillAmount(0);
    if (cover) cover->SetAlpha(0);
    auto* splash = go->AddComponent<SplashScreen>();
    splash->level = 0;
    splash->load = gauge;
    splash->blackscreen = cover;
    splash->loadtext = text;
    Ref<Image> coverRef(cover);
    // Stops at 8.25, 7.25 and 0 s for the three rows. In the last one no time passes, so the check
    // shows only that adding the component does not switch.
    Run(r.switchAfter - 0.25f);
    EXPECT_FALSE(Arrived());
    if (r.gauge) {
      EXPECT_EQ(gauge->fillAmount(), 1);
      // Read without a null check: a row with a gauge needs a text too.
      EXPECT_EQ(text->text, "100%");
    }
    if (r.cover && r.gauge) {
      // A quarter of the 1 s fade is left, so the cover is more than half but not fully opaque.
      EXPECT_GT(coverRef->alpha(), 0.5f);
      EXPECT_LT(coverRef->alpha(), 1);
    }
    Run(0.5f);
    EXPECT_TRUE(Arrived());
    EXPECT_FALSE(GameObject::Find("Splash"));  // the new scene replaced the splash
  }
}

TEST_F(SplashTest, GaugeFollowsTheProgressInSteps) {
  auto* gauge = GameObject::Create("Gauge")->AddComponent<Image>();
  gauge->SetFillAmount(0);
  auto* text = GameObject::Create("Percent")->AddComponent<Text>();
  auto* splash = GameObject::Create("Splash")->AddComponent<SplashScreen>();
  splash->load = gauge;
  splash->loadtext = text;
  Run(1.5f + 2.5f);  // second poll, half of the 5 s fill
  const float f = gauge->fillAmount();
  EXPECT_GT(f, 0.5f);
  EXPECT_LT(f, 1);
  // Compared with the gauge's own value, so the test does not depend on the exact shape of the
  // fill. The percentage is cut: 0.567 reads 56%.
  EXPECT_EQ(text->text, std::to_string(static_cast<int>(f * 100)) + "%");
}

TEST_F(SplashTest, LoadingSceneLoadsByName) {
  auto* gauge = GameObject::Create("Gauge")->AddComponent<Image>();
  gauge->SetFillAmount(0);
  auto* loader = GameObject::Create("Loader")->AddComponent<LoadingScene>();
  loader->level = "tests/flow/fixtures/Next.json";
  loader->load = gauge;
  loader->wait_after_loading = 0.5f;
  // 1.5 s to the second poll, 5 s of gauge and 0.5 s of wait, less a margin of 0.25 s; without a
  // cover there is no fade.
  Run(1.5f + 5 + 0.5f - 0.25f);
  EXPECT_FALSE(Arrived());
  Run(0.5f);
  EXPECT_TRUE(Arrived());
}

// The engine's scene files and the game's splash loader base share one translation
// unit: a scene file names a loader, and the game finds it by its base type.
TEST_F(SplashTest, SceneFileBuildsALoaderFoundByItsBaseType) {
  Scene staged;
  staged.name = "Staged";
  std::string error;
  ASSERT_TRUE(SceneFiles::BuildFromText(staged, "splash.json", R"({"objects": [
      {"name": "Loader", "components": [
        {"type": "LoadingScene", "fields": {"level": "Next", "wait_after_loading": 2}}]}]})",
                                        error))
      << error;
  std::vector<GameObject*> roots = staged.GetRootGameObjects();
  ASSERT_EQ(roots.size(), 1u);
  SceneLoader* loader = roots[0]->GetComponent<SceneLoader>();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->wait_after_loading, 2);
  // The cast is valid only because the text above names LoadingScene as the type.
  EXPECT_EQ(static_cast<LoadingScene*>(loader)->level, "Next");
  // The scene is a local variable and its objects are destroyed by hand. No frame runs before
  // this, so the loader does not start loading Next.
  for (GameObject* r : roots) DestroyImmediate(r);
}

TEST_F(SplashTest, OnClickSwitchesAtOnce) {
  auto* gauge = GameObject::Create("Gauge")->AddComponent<Image>();
  auto* splash = GameObject::Create("Splash")->AddComponent<SplashScreen>();
  splash->load = gauge;
  splash->SetEnabled(false);  // no start-up load in the way: the button picks the scene
  Frames(1);
  splash->OnClick("tests/flow/fixtures/Next.json");
  EXPECT_EQ(gauge->fillAmount(), 0);
  Run(0.25f);
  EXPECT_TRUE(Arrived());
}

// Scene data names scenes by name, build-list entry or content path; a file path out of
// the content folder is refused with one error and nothing loads.
TEST_F(SplashTest, ScenesOutsideTheContentFolderAreRefused) {
  struct Row {
    const char* name;
    const char* scene;
    const char* why;
  };
  const Row rows[] = {
      {"a file of the checkout", "tests/flow/fixtures/Consent.json", "neither a scene name"},
      {"absolute", "/tmp/Consent.json", "neither a scene name"},
      {"parent parts", "content/../tests/flow/fixtures/Consent.json", "\"..\" part"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (bool byButton : {false, true}) {
      Log::ClearHistory();
      auto* loader = GameObject::Create("Loader")->AddComponent<LoadingScene>();
      // Disabled for the button pass, so that no start-up load adds a second error.
      loader->SetEnabled(!byButton);
      if (byButton) {
        Frames(1);
        loader->OnClick(r.scene);
      } else {
        loader->level = r.scene;
      }
      Run(0.5f);
      EXPECT_FALSE(SceneManager::IsLoaded("Consent"));
      std::string errors;
      for (const LogEntry& e : Log::History())
        if (e.level == LogLevel::Error) errors += e.text + "\n";
      EXPECT_NE(errors.find(r.why), std::string::npos) << errors;
      // One newline was added per error, so this counts the errors.
      EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
      DestroyImmediate(&loader->gameObject());
    }
  }
}

TEST_F(SplashTest, OneKeeperSurvivesSceneChanges) {
  GameObject* first = GameObject::Create("Keeper");
  first->AddComponent<StayAwake>();
  EXPECT_EQ(Application::sleepTimeout(), Application::NeverSleep);
  SceneManager::LoadScene(0);
  Frames(2);
  ASSERT_TRUE(Arrived());
  Ref<GameObject> keeper(first);
  EXPECT_TRUE(keeper);
  GameObject* second = GameObject::Create("Keeper2");
  // Turns false once the object is destroyed, where the plain pointer would dangle.
  Ref<GameObject> secondRef(second);
  second->AddComponent<StayAwake>();
  Frames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_TRUE(keeper);
  // Still set after the second keeper removed itself; clearing the flag at its end would let a
  // later one stay beside the first.
  EXPECT_TRUE(StayAwake::created);
}

TEST_F(SplashTest, TimedSplashGoesToTheMainMenuAfterThreeSeconds) {
  // Puts the fixture file behind the name MainMenu, which the splash then loads.
  SceneManager::SetBuildList(
      {"tests/flow/fixtures/Next.json", "tests/flow/fixtures/MainMenu.json"});
  GameObject::Create("Splash")->AddComponent<SplashScene>();
  Run(2.9f);
  EXPECT_FALSE(SceneManager::IsLoaded("MainMenu"));
  Run(0.2f);
  EXPECT_TRUE(SceneManager::IsLoaded("MainMenu"));
  EXPECT_FALSE(GameObject::Find("Splash"));
}
