// Tutorial, fade step, control switch, counting zone, consent screen and typed text.
#include "game/flow/HideControls.h"
#include "game/flow/InvokeFadeEffect.h"
#include "game/flow/LoadingObjects.h"
#include "game/flow/PelmoAutoType.h"
#include "game/flow/PelmoPrivacyPolicyController.h"
#include "game/flow/Tutorial.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/flow/FlowWorld.h"

using namespace ws;
using namespace flowtest;

namespace {
struct HelpersTest : FlowTest {
  // Needs both the scene "Next" and an object named "Arrived", so a scene that is loaded without
  // its content does not pass.
  static bool Arrived() { return SceneManager::IsLoaded("Next") && GameObject::Find("Arrived"); }
};

// Counts how often an event is raised. The listener keeps a pointer to this object, so a Counter
// must not be copied or moved after Hook and has to outlive the last raise of the event.
struct Counter {
  int n = 0;
  void Hook(GameEvent& e) {
    e.AddListener([this] { ++n; });
  }
};
}  // namespace

TEST_F(HelpersTest, TutorialWaitsForLookInputThenAnimatesTheHand) {
  struct Row {
    const char* name;
    float delta;
    float look;         // "Mouse X" per frame
    int framesToStart;  // frames until OnMovement
  };
  const Row rows[] = {
      {"no threshold: starts in the first frame", 0, 0, 1},
      // 30 + 30 + 30 + 30 = 120 >= 100 after four frames; the hand starts in the fifth.
      {"threshold crossed by dragging", 100, 30, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    GameObject* go = GameObject::Create("Tutorial");
    auto* tutorial = go->AddComponent<Tutorial>();
    GameObject* hand = GameObject::Create("Hand");
    auto* rect = hand->AddComponent<RectTransform>();
    rect->anchoredPosition = {100, 50};
    tutorial->JoyStickHand = rect;
    tutorial->delta = r.delta;
    Counter started, moved, done;
    started.Hook(tutorial->OnStart);
    moved.Hook(tutorial->OnMovement);
    done.Hook(tutorial->OnMovementComplete);
    Input::SetAxis("Mouse X", r.look);
    // Zero frames in the first row, where the check then covers the state before the first frame.
    Frames(r.framesToStart - 1);
    EXPECT_EQ(moved.n, 0);
    Frames(1);
    EXPECT_EQ(started.n, 1);
    EXPECT_EQ(moved.n, 1);
    // The drag ends here, so the rest of the animation has to run without look input.
    Input::SetAxis("Mouse X", 0);
    // Rounds to 94 frames, two short of the 96 that make 6 s. The next 0.2 s add three, so the end
    // is due between the two checks.
    Run(5.9f);
    EXPECT_EQ(done.n, 0);  // three runs of 2 s
    Run(0.2f);
    EXPECT_EQ(done.n, 1);
    EXPECT_EQ(rect->anchoredPosition, Tutorial::kHandTarget);
    Run(3);
    // The hand's movement is not started again once it is complete.
    EXPECT_EQ(moved.n, 1);
  }
}

TEST_F(HelpersTest, FadeStepRunsItsActionWhileBlack) {
  MainWorld m = MainWorld::Build(3);
  auto* fade = GameObject::Create("Fade")->AddComponent<InvokeFadeEffect>();
  fade->wait = 1;
  // Joystick is in both lists on purpose: it ends switched on only if the step turns groups off
  // before it turns others on.
  fade->DeactiveControls = {Control::Joystick};
  fade->ActiveControls = {Control::Driving, Control::Joystick};
  Counter action;
  action.Hook(fade->OnInvoke);
  Frames(1);
  // The second pass shows that the step can be used again and leaves nothing behind. The action
  // has run as often as there were earlier passes, then once more.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ClearLog();
    fade->_Invoke();
    fade->_Invoke();  // a second start before the cover is up still ends in one Done
    EXPECT_TRUE(Logged("Fade Effect"));
    // Four frames: the cover is up, but the wait of 1 s has not passed, so the action must not
    // have run.
    Run(0.25f);  // the cover's show
    EXPECT_TRUE(Showing(m.ui->BlackScreen));
    EXPECT_EQ(action.n, run);
    Run(1);
    EXPECT_EQ(action.n, run + 1);
    EXPECT_EQ(Count("Done"), 1);
    EXPECT_TRUE(m.ui->Controls[static_cast<int>(Control::Driving)]->activeSelf());
    EXPECT_TRUE(m.ui->Controls[static_cast<int>(Control::Joystick)]->activeSelf());
    // The cover has begun to hide by now; its object goes inactive only when the hide is finished,
    // which the next second allows for.
    EXPECT_FALSE(m.ui->BlackScreen->isShown());
    // The black screen is shared with other users. A listener left on it would run this step's
    // action at their next fade.
    EXPECT_EQ(m.ui->BlackScreen->onShowFinished.listenerCount(), 0);
    Run(1);
    EXPECT_FALSE(m.ui->BlackScreen->gameObject().activeSelf());
  }
}

TEST_F(HelpersTest, ControlSwitchAppliesOffThenOn) {
  MainWorld m = MainWorld::Build(3);
  auto* sw = GameObject::Create("Switch")->AddComponent<HideControls>();
  // FishBar is in both lists and must end switched on; applying the lists the other way round
  // would leave it off.
  sw->DeactiveControls = {Control::Joystick, Control::FishBar};
  sw->ActiveControls = {Control::FishBar, Control::Milking};
  Frames(1);
  // The groups start switched off, so Joystick is turned on first; otherwise finding it off
  // afterwards would prove nothing.
  m.ui->SetControls(Control::Joystick, true);
  sw->HideShowControls();
  auto on = [&m](Control c) { return m.ui->Controls[static_cast<int>(c)]->activeSelf(); };
  EXPECT_FALSE(on(Control::Joystick));
  EXPECT_TRUE(on(Control::FishBar));
  EXPECT_TRUE(on(Control::Milking));
}

// A counted object has its first child switched off while it is in the zone and on again when it
// leaves.
TEST_F(HelpersTest, CountingZoneCountsNamedObjects) {
  GameObject* zone = GameObject::Create("Zone");
  zone->AddComponent<BoxCollider>()->isTrigger = true;
  auto* counter = zone->AddComponent<LoadingObjects>();
  counter->objectName = "Sack";
  auto spawn = [](const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>()->size = Vector3(0.2f);
    // Kinematic, so that neither gravity nor the overlap with its neighbours moves the object; it
    // stays where the test puts it.
    go->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* label = GameObject::Create("Label");
    label->transform().SetParent(&go->transform(), false);
    return go;
  };
  GameObject* a = spawn("Sack", {0, 0, 0});
  GameObject* b = spawn("Sack", {0.2f, 0, 0});
  GameObject* other = spawn("sack", {0, 0.2f, 0});  // names are compared exactly
  Run(0.25f);
  EXPECT_EQ(counter->no, 2);
  EXPECT_FALSE(a->childObject(0)->activeSelf());
  EXPECT_TRUE(other->childObject(0)->activeSelf());
  // Both sacks enter at about the same time and the order of their events is not part of the
  // contract, so either may be the one remembered.
  EXPECT_TRUE(counter->gameobject == a || counter->gameobject == b);
  // Far outside the zone, which must lower the count and give this sack its label back while the
  // other keeps its label hidden.
  a->transform().SetPosition({10, 0, 0});
  Run(0.25f);
  EXPECT_EQ(counter->no, 1);
  EXPECT_TRUE(a->childObject(0)->activeSelf());
  EXPECT_FALSE(b->childObject(0)->activeSelf());
}

// Plays four starts of the app in a row. The order of the steps matters: the last one passes
// straight on only because the third stored the consent.
TEST_F(HelpersTest, ConsentAskedUntilAccepted) {
  SceneManager::SetBuildList({"tests/flow/fixtures/Consent.json", "tests/flow/fixtures/Next.json"});
  struct Step {
    const char* name;
    const char* button;  // "continue", "quit" or "" (no press)
    bool passesStraightOn;
    int agreedAfter;
  };
  // One start after another on the same data folder.
  const Step steps[] = {
      {"first start waits", "", false, 0},
      {"quit stores nothing", "quit", false, 0},
      {"continue stores consent and goes on", "continue", false, 1},
      {"later starts pass straight on", "", true, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Stands for a restart. TearDown and SetUp would not do here, since they delete the data
    // folder and the stored answer with it.
    Engine::Reset();
    // Makes the value come from what the step before really stored, not from memory.
    Preferences::Reload();
    SceneFiles::Install();
    SceneManager::SetBuildList(
        {"tests/flow/fixtures/Consent.json", "tests/flow/fixtures/Next.json"});
    SceneManager::LoadScene(0);
    // The second frame gives the consent scene time to pass on to the next scene by itself when
    // the answer is already stored.
    Frames(2);
    if (s.passesStraightOn) {
      EXPECT_TRUE(Arrived());
      EXPECT_FALSE(SceneManager::IsLoaded("Consent"));
      continue;
    }
    GameObject* screen = GameObject::FindByPath("/Consent");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FALSE(SceneManager::IsLoaded("Next"));
    auto* consent = screen->GetComponent<PelmoPrivacyPolicyController>();
    // Quitting must ask the engine to stop and leave the stored value at 0, so the following start
    // asks again.
    if (std::string(s.button) == "quit") {
      consent->OnClickQuitButton();
      EXPECT_TRUE(Engine::Get().quitRequested());
    } else if (std::string(s.button) == "continue") {
      consent->OnClickContinueButton();
      Frames(2);
      EXPECT_TRUE(Arrived());
    }
    EXPECT_EQ(Preferences::GetInt("PolicyAgreed"), s.agreedAfter);
  }
}

TEST_F(HelpersTest, PrivacyButtonOpensThePolicySetting) {
  Settings::Set(PelmoPrivacyPolicyController::kLinkSetting,
                "https://pelmo.example/privacy-policy.htm");
  auto* consent = GameObject::Create("Consent")->AddComponent<PelmoPrivacyPolicyController>();
  consent->OnClickPrivayButton();
  // An assertion that ends the test, because the next line reads the first element.
  ASSERT_EQ(Application::openedUrls().size(), 1u);
  EXPECT_EQ(Application::openedUrls()[0], "https://pelmo.example/privacy-policy.htm");
  // Reading the policy is not an answer, so the consent screen stays open.
  EXPECT_TRUE(consent->gameObject().activeSelf());
  // The fixture does not reset settings, so the test takes its own one back.
  Settings::Reset();
}

// The first character appears within the typeText call, so character n is due after 5 * (n - 1)
// frames: ten characters are complete after 45, and the test looks at frames 44 and 45. "Größe"
// has 7 bytes but 5 characters and is complete after 20 frames; counted in bytes it would take 30.
TEST_F(HelpersTest, TypedTextTakesAFrameAndThePausePerCharacter) {
  struct Row {
    const char* name;
    std::string message;
    int characters;
  };
  const Row rows[] = {
      {"ten characters", "Lift it up", 10},
      {"empty message", "", 0},
      {"multi-byte characters count once", "Größe", 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    auto* typer = GameObject::Create("Typer")->AddComponent<PelmoAutoType>();
    auto* text = GameObject::Create("Text")->AddComponent<Text>();
    // Old text that must go at once; for the empty message this is checked without running a
    // frame.
    text->text = "old";
    typer->typeText(text, r.message);
    // Each character waits one frame, then 0.2 s (four frames of 1/16 s): the next one
    // comes five frames later.
    if (r.characters > 0) {
      Frames(5 * (r.characters - 1) - 1);
      EXPECT_NE(text->text, r.message);
      Frames(1);
    }
    EXPECT_EQ(text->text, r.message);
  }
}

TEST_F(HelpersTest, TwoTypingsOnOneTextBothAppend) {
  auto* typer = GameObject::Create("Typer")->AddComponent<PelmoAutoType>();
  auto* text = GameObject::Create("Text")->AddComponent<Text>();
  typer->typeText(text, "ab");
  typer->typeText(text, "cd");
  EXPECT_EQ(text->text, "c");  // emptied by the second, which typed its first letter
  Run(2);
  // The first had typed 'a' before the second emptied the text; both go on.
  EXPECT_EQ(text->text.size(), 3u);
  EXPECT_EQ(text->text.find('a'), std::string::npos);
  EXPECT_NE(text->text.find('b'), std::string::npos);
  EXPECT_NE(text->text.find('d'), std::string::npos);
}
