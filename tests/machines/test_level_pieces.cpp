// The small pieces a crane level is assembled from: the relay of a menu button (and its
// key) to a level event, the camera placement and the working sounds.
#include <gtest/gtest.h>

#include "game/machines/ButtonRelay.h"
#include "game/machines/CraneSounds.h"
#include "game/machines/CraneView.h"
#include "game/machines/MobileCrane.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace ws;

namespace {

// Each test builds its objects by hand, sets their public fields, runs whole frames of 0.02 s and
// then reads back what happened: a counter, a listener count, a pose or a playing state. The
// fields are set before the first frame, because the components pick up their references once
// frames run. Engine and scene are global, so both are reset before and after each test. The relay
// test rebuilds its world for each row, while the sound test keeps one world and lets each row
// start from the state the last one left.
struct LevelPieces : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    SceneManager::CreateScene("Test");
  }
  void TearDown() override { Engine::Reset(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(0.02f);
  }
  // Key events are queued, so the press needs a frame of its own to be seen before the release
  // goes in. The key is up again on return, two frames later.
  static void Tap(KeyCode k) {
    Input::QueueKey(k, true);
    Frames(1);
    Input::QueueKey(k, false);
    Frames(1);
  }
};

TEST_F(LevelPieces, RelayPassesClicksAndItsKeyOnlyWhileAPlayerCouldClick) {
  struct Row {
    const char* name;
    bool withButton;  // the menus are loaded
    bool groupShown;  // the button's control group is active
    bool covered;     // a panel lies over the button
    bool click;       // the button is clicked (else the key goes down)
    int fired;
  };
  const Row rows[] = {
      {"button clicked", true, true, false, true, 1},
      {"key while the group is shown", true, true, false, false, 1},
      {"key while the group is hidden", true, false, false, false, 0},
      {"key while a panel covers the button", true, true, true, false, 0},
      {"key without the menus", false, false, false, false, 0},  // no button to stand for
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The fixture runs this once per test, not per row. Without the call, the path
    // "/Group/Release" could still find the button of an earlier row.
    SetUp();
    GameObject* group = GameObject::Create("Group");
    group->AddComponent<Canvas>();
    Button* button = nullptr;
    if (r.withButton) {
      GameObject* b = GameObject::Create("Release");
      b->transform().SetParent(&group->transform(), false);
      b->AddComponent<RectTransform>();  // 100 x 100 at the screen's centre
      b->AddComponent<Image>();
      button = b->AddComponent<Button>();
    }
    if (r.covered) {
      GameObject* panel = GameObject::Create("Panel");
      // Order 5 lifts this canvas above the button's, which keeps its default order. The stretched
      // card then covers the button wherever it sits.
      panel->AddComponent<Canvas>()->sortingOrder = 5;
      panel->AddComponent<Image>();
      GameObject* card = GameObject::Create("Card");
      card->transform().SetParent(&panel->transform(), false);
      card->AddComponent<RectTransform>()->StretchToParent();
      card->AddComponent<Image>();
    }
    GameObject* level = GameObject::Create("Level");
    auto* relay = level->AddComponent<ButtonRelay>();
    relay->button = "/Group/Release";
    relay->key = KeyCode::Space;
    int fired = 0;
    relay->onClick.AddListener([&] { ++fired; });
    // The relay gets its first frame while the group is still active; only then may the row hide
    // the group.
    Frames(1);
    group->SetActive(r.groupShown);
    // Only the first row clicks, and it has a button, so the null pointer of the last row is never
    // used.
    if (r.click)
      button->Click();
    else
      Tap(KeyCode::Space);
    EXPECT_EQ(fired, r.fired);
  }
}

TEST_F(LevelPieces, RelayLetsGoOfTheButtonWhenTheLevelEnds) {
  GameObject* b = GameObject::Create("Release");
  auto* button = b->AddComponent<Button>();
  GameObject* level = GameObject::Create("Level");
  auto* relay = level->AddComponent<ButtonRelay>();
  relay->button = "/Release";
  Frames(1);
  EXPECT_EQ(button->onClick.listenerCount(), 1);
  // The button sits on another object and outlives the level, so a listener left behind would stay
  // in its count.
  Destroy(level);
  Frames(1);
  EXPECT_EQ(button->onClick.listenerCount(), 0);
  EXPECT_TRUE(button->Click());  // nothing left to call into
}

TEST_F(LevelPieces, ViewPutsTheTaggedGameplayCameraAtItsPose) {
  GameObject* cam = GameObject::Create("GamePlayCamera");
  cam->tag = "GamePlayCam";
  // The tagged camera is off and the untagged one is on, so a lookup that took any enabled camera
  // would move the wrong one.
  cam->AddComponent<Camera>()->SetEnabled(false);
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<Camera>();
  GameObject* view = GameObject::Create("View");
  view->transform().SetPosition({-12, 17, -11});
  view->transform().SetEulerAngles({30, 40, 0});
  view->AddComponent<CraneView>();
  Frames(1);
  EXPECT_NEAR(glm::distance(cam->transform().position(), Vector3(-12, 17, -11)), 0, 1e-4);
  EXPECT_NEAR(cam->transform().eulerAngles().y, 40, 1e-3);
  EXPECT_FALSE(cam->GetComponent<Camera>()->enabled());  // the game manager switches it on
  EXPECT_EQ(other->transform().position(), Vector3(0));
}

TEST_F(LevelPieces, WinchAndMotorPlayWhileTheirPartsAreDriven) {
  GameObject* root = GameObject::Create("Crane");
  auto* crane = root->AddComponent<MobileCrane>();
  GameObject* body = GameObject::Create("Body");
  body->transform().SetParent(&root->transform(), false);
  // One transform serves as all four parts, since only the sounds are checked here.
  crane->body = crane->lBow = crane->arm2 = crane->arm3 = &body->transform();
  crane->maxBody = 90;
  crane->bodycontroll = "MCBody";
  crane->ropecontroll = "MCRope";
  auto clip = AudioClip::Tone("loop", 1.0f);
  auto* winch = body->AddComponent<AudioSource>();
  auto* motor = root->AddComponent<AudioSource>();
  winch->clip = motor->clip = clip;
  winch->loop = motor->loop = true;
  auto* sounds = root->AddComponent<CraneSounds>();
  sounds->crane = crane;
  sounds->winch = winch;
  sounds->motor = motor;

  struct Row {
    const char* axis;
    float value;
    bool winch, motor;
  };
  // The order matters: row three also shows the winch stopping, and row four the motor. The rope
  // axis at 0.99 is still silent, while half deflection is enough for the body.
  const Row rows[] = {{"MCRope", 0.99f, false, false},
                      {"MCRope", -1, true, false},
                      {"MCBody", 0.5f, false, true},
                      {"MCBody", 0, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.axis) + " " + std::to_string(r.value));
    // Axis values persist between rows. Without the zeroing, the -1 on MCRope would keep the winch
    // running in the MCBody rows.
    Input::SetAxis("MCRope", 0);
    Input::SetAxis("MCBody", 0);
    Input::SetAxis(r.axis, r.value);
    // Four rows of three frames last 0.24 s, well inside the one-second clip, so a silent source
    // was stopped or never started, not played out.
    Frames(3);
    EXPECT_EQ(winch->isPlaying(), r.winch);
    EXPECT_EQ(motor->isPlaying(), r.motor);
  }
}

}  // namespace
