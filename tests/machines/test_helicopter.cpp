// The helicopter in a tiny headless world: a box body with its control panel, flight
// model and two rotors, over a static ground tagged "Ground"; one fixed step per frame
// of 0.02 s. Keys go down through the input layer as a keyboard or an on-screen hold
// button would hold them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/machines/ControlPanel.h"
#include "game/machines/HeliHud.h"
#include "game/machines/HeliPad.h"
#include "game/machines/HeliRotorController.h"
#include "game/machines/HelicopterController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRope.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenSystem.h"

using namespace ws;
using PK = PressedKeyCode;

namespace {

constexpr float kStep = 0.02f;

struct HelicopterTest : ::testing::Test {
  GameObject* heliObject = nullptr;
  Rigidbody* body = nullptr;
  ControlPanel* panel = nullptr;
  HelicopterController* heli = nullptr;
  HeliRotorController *mainRotor = nullptr, *tailRotor = nullptr;
  AudioSource* sound = nullptr;

  void SetUp() override { Build(); }
  void TearDown() override { Engine::Reset(); }

  // The helicopter at `height` (metres, world y of its body), on or over the ground.
  void Build(float height = 0.5f, bool withGround = true, bool controls = true) {
    Engine::Reset();
    Physics::ResetSettings();
    SceneManager::CreateScene("Test");
    if (withGround) {
      GameObject* ground = GameObject::Create("Ground");
      ground->tag = "Ground";
      ground->transform().SetPosition({0, -0.5f, 0});
      ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    }
    heliObject = GameObject::Create("Helicopter");
    heliObject->transform().SetPosition({0, height, 0});
    heliObject->AddComponent<BoxCollider>()->size = {2, 1, 4};
    body = heliObject->AddComponent<Rigidbody>();
    body->mass = 1000;
    body->sleepThreshold = 0;
    sound = heliObject->AddComponent<AudioSource>();
    mainRotor = Rotor("MainRotor", HeliRotorController::Axis::Y);
    tailRotor = Rotor("TailRotor", HeliRotorController::Axis::X);
    panel = heliObject->AddComponent<ControlPanel>();
    panel->cancontrol = controls;
    heli = heliObject->AddComponent<HelicopterController>();
    heli->HelicopterSound = sound;
    heli->ControlPanel = panel;
    heli->HelicopterModel = body;
    heli->MainRotorController = mainRotor;
    heli->SubRotorController = tailRotor;
  }
  HeliRotorController* Rotor(const char* name, HeliRotorController::Axis axis) {
    GameObject* rotor = GameObject::Create(name);
    rotor->transform().SetParent(&heliObject->transform(), false);
    GameObject* disc = GameObject::Create("Blur");
    disc->transform().SetParent(&rotor->transform(), false);
    disc->AddComponent<MeshRenderer>()->material()->SetOpacity(0);
    auto* r = rotor->AddComponent<HeliRotorController>();
    r->RotateAxis = axis;
    return r;
  }
  // Off the ground and not falling: no gravity, and the contact state of a machine that
  // has taken off.
  void BuildAirborne(float engineForce) {
    Build(20, /*withGround=*/false);
    heli->start_engineforce = engineForce;
    body->useGravity = false;
    Steps(1);
    heli->IsOnGround = false;
  }
  static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
  static void Hold(KeyCode key, bool down = true) { Input::QueueKey(key, down); }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(kStep);
  }
  float Blur(HeliRotorController* r) const { return r->mat->opacity(); }
};

TEST_F(HelicopterTest, LiftFallsLinearlyToNothingAtTheEffectiveHeight) {
  struct Row {
    const char* name;
    float height;  // world y of the body
    float lift;    // per kg, at the default engine force of 20
  };
  const Row rows[] = {
      {"on the ground", 0, 20},
      {"half way", 50, 10},
      {"at the limit", 100, 0},
      {"above it", 150, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Build(r.height, /*withGround=*/false);
    body->useGravity = false;
    Steps(1);  // the lift of Start and of the first step
    const float before = body->velocity().y;
    Steps(1);
    EXPECT_NEAR(heli->upForce, r.lift * 1000, 10);
    // The force acted on the body for that step, upward: dv = F / m * dt.
    EXPECT_NEAR(body->velocity().y - before, r.lift * kStep, 2e-3);
  }
}

TEST_F(HelicopterTest, EngineKeysRampTheForceTheRotorsAndThePitch) {
  struct Row {
    const char* name;
    float start;  // engine force before
    KeyCode key;
    int steps;
    float force;  // after
    float pitch;
  };
  const Row rows[] = {
      {"10 steps of speed-up add 1.0", 20, KeyCode::Space, 10, 21, 21.0f / 40},
      {"speed-down takes 0.15 a step", 20, KeyCode::C, 10, 18.5f, 18.5f / 40},
      {"speed-down stops at 0", 0.2f, KeyCode::C, 5, 0, 0},
      {"pitch reaches 1.2 at 48", 47.5f, KeyCode::Space, 5, 48, 1.2f},
      {"pitch stays at 1.2 above", 60, KeyCode::Space, 10, 61, 1.2f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Build();
    body->isKinematic = true;  // held on the ground, whatever the lift
    heli->start_engineforce = r.start;
    Steps(1);
    Hold(r.key);
    Steps(r.steps);
    EXPECT_NEAR(heli->EngineForce(), r.force, 1e-4);
    EXPECT_GE(heli->EngineForce(), 0);
    // Speed-down on the ground runs the rotors down.
    const bool up = r.key == KeyCode::Space;
    EXPECT_NEAR(mainRotor->RotarSpeed(), up ? std::min(r.force * 80, 3000.0f) : 0, 1e-2);
    EXPECT_NEAR(tailRotor->RotarSpeed(), up ? std::min(r.force * 60, 3000.0f) : 0, 1e-2);
    EXPECT_NEAR(sound->pitch, r.pitch, 1e-5);
    EXPECT_EQ(heli->updownState, r.key == KeyCode::Space ? 1 : -1);
    Hold(r.key, false);
    Steps(1);
    EXPECT_EQ(heli->updownState, 0);
  }
}

TEST_F(HelicopterTest, MovementKeysActOnlyAfterTheGroundContactEnds) {
  heli->start_engineforce = 9;  // below gravity: it stays on the ground
  Steps(30);
  ASSERT_TRUE(heli->IsOnGround);
  const Vector3 resting = heliObject->transform().position();
  for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::Q}) Hold(k);
  Steps(25);
  EXPECT_EQ(heli->movement(), Vector2(0, 0));
  EXPECT_NEAR(heli->tilt().y, 0, 1e-6);
  EXPECT_NEAR(glm::distance(heliObject->transform().position(), resting), 0, 0.01f);
  EXPECT_NEAR(body->angularVelocity().y, 0, 1e-3);

  heli->SetEngineForce(30);  // take off: the contact ends
  for (int i = 0; i < 100 && heli->IsOnGround; ++i) Steps(1);
  ASSERT_FALSE(heli->IsOnGround);
  Steps(10);
  EXPECT_GT(heli->movement().y, 0);
  EXPECT_LT(heli->movement().x, 0);
  EXPECT_LT(body->angularVelocity().y, 0);  // turning left
}

TEST_F(HelicopterTest, MovementInputRampsOneStepTimePerStepAndDecaysAtTheSameRate) {
  BuildAirborne(20);
  Hold(KeyCode::W);
  Steps(49);
  EXPECT_NEAR(heli->movement().y, 49 * kStep, 1e-4);
  Steps(1);
  EXPECT_NEAR(heli->movement().y, 1, 1e-5);  // 50 sums of 0.02 in floats
  Steps(5);
  EXPECT_FLOAT_EQ(heli->movement().y, 1);  // clamped
  Hold(KeyCode::W, false);
  for (int i = 1; i <= 3; ++i) {
    Steps(1);
    EXPECT_NEAR(heli->movement().y, 1 - i * kStep, 1e-4);
  }
  Hold(KeyCode::D);
  Steps(10);
  EXPECT_NEAR(heli->movement().x, 10 * kStep, 1e-4);
  EXPECT_NEAR(heli->movement().y, 1 - 13 * kStep, 1e-4);
}

TEST_F(HelicopterTest, BackInputTiltsButNeverPushesBackward) {
  struct Row {
    const char* name;
    KeyCode key;
    float sign;  // of the forward input, the pitch and the forward speed
  };
  const Row rows[] = {{"forward", KeyCode::W, 1}, {"back", KeyCode::S, -1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    BuildAirborne(0);  // no lift: only the forward force moves the body
    Hold(r.key);
    Steps(60);
    EXPECT_FLOAT_EQ(heli->movement().y, r.sign);
    EXPECT_GT(heli->tilt().y * r.sign, 9);  // degrees, leaning the way of the input
    const float pitch = Signed(heliObject->transform().localEulerAngles().x);
    EXPECT_NEAR(pitch, heli->tilt().y, 0.01f);
    // Speed along the body's own forward axis.
    const float forward = glm::dot(body->velocity(), heliObject->transform().forward());
    if (r.sign > 0)
      EXPECT_GT(forward, 1);
    else
      EXPECT_NEAR(forward, 0, 1e-3);
  }
}

TEST_F(HelicopterTest, SpeedDownPinsTheRotorsInTheAirAndStopsThemOnTheGround) {
  struct Row {
    const char* name;
    bool airborne;
    float spin;  // both rotors after speed-down, degrees per second
    float blur;  // the blur discs' opacity after 2 s
  };
  const Row rows[] = {{"in the air", true, 1200, 0.6f}, {"on the ground", false, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.airborne) {
      BuildAirborne(9);  // 720 and 540 degrees per second: no blur
    } else {
      Build();
      heli->start_engineforce = 9;  // too little to lift off
    }
    Steps(100);
    ASSERT_NEAR(Blur(mainRotor), 0, 1e-3);
    Hold(KeyCode::C);
    Steps(2);
    EXPECT_FLOAT_EQ(mainRotor->RotarSpeed(), r.spin);
    EXPECT_FLOAT_EQ(tailRotor->RotarSpeed(), r.spin);
    Steps(150);
    EXPECT_LT(heli->EngineForce(), 1);
    EXPECT_FLOAT_EQ(mainRotor->RotarSpeed(), r.spin);
    EXPECT_NEAR(Blur(mainRotor), r.blur, 0.01f);
    EXPECT_NEAR(Blur(tailRotor), r.blur, 0.01f);
  }
}

TEST_F(HelicopterTest, RotorSpinsAboutItsAxisAndTheBlurFollowsTheSpeed) {
  struct Row {
    const char* name;
    float force;        // engine force: main rotor x80
    float blurAfter3s;  // opacity of the main rotor's disc
  };
  const Row rows[] = {
      {"above 1000", 20, 0.6f},  // 1600 degrees per second
      {"below 1000", 10, 0},     // 800
      {"at 1000", 12.5f, 0.3f},  // nothing fades: the disc keeps the opacity it had
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Build(0.5f, true);
    mainRotor->transform().SetLocalEulerAngles({0, 0, 10});
    tailRotor->transform().SetLocalEulerAngles({0, 0, 0});
    heli->start_engineforce = r.force;
    Steps(1);
    mainRotor->mat->SetOpacity(0.3f);
    tailRotor->mat->SetOpacity(0.3f);
    Steps(150);
    EXPECT_NEAR(Blur(mainRotor), r.blurAfter3s, 0.01f);
    // A fade a frame, but the one each new fade supersedes is dropped: one per rotor.
    EXPECT_EQ(TweenSystem::activeCount(), r.force == 12.5f ? 1 : 2);
    // 151 frames of 0.02 s, modulo one turn; the other angles as they were at start.
    const float expected = std::fmod(r.force * 80 * kStep * 151, 360.0f);
    EXPECT_NEAR(mainRotor->rotation(), expected, 0.05f);
    EXPECT_LT(mainRotor->rotation(), 360);
    const Quaternion mainPose = EulerToQuaternion({0, mainRotor->rotation(), 10});
    const Quaternion tailPose = EulerToQuaternion({tailRotor->rotation(), 0, 0});
    EXPECT_NEAR(std::abs(glm::dot(mainRotor->transform().localRotation(), mainPose)), 1, 1e-5);
    EXPECT_NEAR(std::abs(glm::dot(tailRotor->transform().localRotation(), tailPose)), 1, 1e-5);
  }
}

TEST_F(HelicopterTest, PanelHandsOverTheHeldKeysInTableOrderEveryStep) {
  std::vector<std::vector<PK>> lists;
  panel->KeyPressed.Subscribe([&](const std::vector<PK>& keys) { lists.push_back(keys); });
  Steps(1);
  for (KeyCode k : {KeyCode::E, KeyCode::Space, KeyCode::W, KeyCode::C}) Hold(k);
  Steps(1);
  for (KeyCode k : {KeyCode::E, KeyCode::Space, KeyCode::W, KeyCode::C}) Hold(k, false);
  Hold(KeyCode::S);
  Hold(KeyCode::D);
  Hold(KeyCode::A);
  Hold(KeyCode::Q);
  Steps(1);
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_TRUE(lists[0].empty());
  EXPECT_EQ(lists[1], (std::vector<PK>{PK::SpeedUpPressed, PK::SpeedDownPressed, PK::ForwardPressed,
                                       PK::TurnRightPressed}));
  EXPECT_EQ(lists[2], (std::vector<PK>{PK::BackPressed, PK::LeftPressed, PK::RightPressed,
                                       PK::TurnLeftPressed}));
  const std::array<KeyCode, 8> table = {KeyCode::Space, KeyCode::C, KeyCode::W, KeyCode::S,
                                        KeyCode::A,     KeyCode::D, KeyCode::Q, KeyCode::E};
  EXPECT_EQ(panel->keyCodes(), table);
}

TEST_F(HelicopterTest, PanelPlacesTheProjectorAndDrivesTheRopeAsTheCranesDo) {
  GameObject* point = GameObject::Create("Point");
  point->transform().SetParent(&heliObject->transform(), false);
  point->transform().SetLocalPosition({0, -1, 2});
  GameObject* projector = GameObject::Create("Projector");
  projector->transform().SetEulerAngles({0, 45, 0});
  GameObject* winch = GameObject::Create("Winch");
  auto* rope = winch->AddComponent<PhysicsRope>();
  rope->length = 1;
  rope->extensibleLength = 3;
  rope->extension = 2;
  panel->projector = &projector->transform();
  panel->pos = &point->transform();
  panel->Rope = rope;
  panel->ropecontroll = "HeliRope";
  panel->RopeExtensionSpeed = 2;
  panel->RopeShortenSpeed = 1;
  body->isKinematic = true;  // the point stays where the projector was put
  Steps(1);
  EXPECT_NEAR(glm::distance(projector->transform().position(), point->transform().position()), 0,
              1e-4);
  EXPECT_NEAR(projector->transform().eulerAngles().x, 90, 0.01f);
  EXPECT_FLOAT_EQ(rope->currentExtension(), 0);  // the demand starts at 0

  struct Row {
    const char* name;
    float axis;
    int steps;
    float extension;  // after
  };
  const Row rows[] = {
      {"pays out at 2 m/s", 1, 50, 2},
      {"beyond the rope's range", 1, 50, 3},
      {"partial deflection does nothing", -0.9f, 20, 3},
      {"hauls in at 2 - 1 m/s", -1, 50, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Input::SetAxis("HeliRope", r.axis);
    Steps(r.steps);
    EXPECT_EQ(panel->StateRope, static_cast<int>(std::trunc(r.axis)));
    EXPECT_NEAR(rope->currentExtension(), r.extension, 1e-4);
  }
}

TEST_F(HelicopterTest, NothingHappensWhileControlIsOff) {
  Build(10, /*withGround=*/false, /*controls=*/false);
  body->useGravity = false;
  GameObject* winch = GameObject::Create("Winch");
  auto* rope = winch->AddComponent<PhysicsRope>();
  rope->extension = 2;
  GameObject* projector = GameObject::Create("Projector");
  panel->Rope = rope;
  panel->ropecontroll = "HeliRope";
  panel->RopeExtensionSpeed = 2;
  panel->projector = &projector->transform();
  panel->pos = &heliObject->transform();
  int calls = 0;
  panel->KeyPressed.Subscribe([&](const std::vector<PK>&) { ++calls; });
  Steps(1);
  heli->IsOnGround = false;
  for (KeyCode k : {KeyCode::Space, KeyCode::W, KeyCode::D, KeyCode::E}) Hold(k);
  Input::SetAxis("HeliRope", -1);
  Steps(50);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(heli->EngineForce(), 20);
  EXPECT_EQ(heli->movement(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(rope->currentExtension(), 2);
  EXPECT_EQ(projector->transform().position(), Vector3(0));
  EXPECT_GT(heli->upForce, 0);  // the helicopter itself flies on

  panel->EnableControl();
  Steps(1);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(heli->EngineForce(), 20.1f, 1e-4);
}

TEST_F(HelicopterTest, EmptyRequiredReferenceLogsOnceAndLeavesTheBodyAlone) {
  Log::ClearHistory();
  heli->HelicopterModel = nullptr;
  Hold(KeyCode::Space);
  Steps(5);
  int errors = 0;
  for (const auto& e : Log::History())
    if (e.text.find("HelicopterController.HelicopterModel") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
  EXPECT_FLOAT_EQ(heli->EngineForce(), 0);  // never started its engine
  EXPECT_LT(body->velocity().y, 1e-4);      // no lift: it rests
}

}  // namespace

namespace {

struct HeliPadTest : HelicopterTest {
  HeliPad* pad = nullptr;
  int takeOffs = 0, landings = 0;

  // The helicopter resting at `x` metres from the pad's centre, too heavy to lift off.
  void BuildPad(float x) {
    Build();
    heliObject->transform().SetPosition({x, 0.5f, 0});
    heli->start_engineforce = 9;
    GameObject* go = GameObject::Create("Pad");
    pad = go->AddComponent<HeliPad>();
    pad->heli = heli;
    pad->onTakeOff.AddListener([this] { ++takeOffs; });
    pad->onLanded.AddListener([this] { ++landings; });
    Steps(25);
    ASSERT_TRUE(heli->IsOnGround);
  }
};

TEST_F(HeliPadTest, LandingCountsOncePerArmingAfterStandingOnThePad) {
  struct Row {
    const char* name;
    float x;  // metres from the pad's centre (radius 5)
    bool arm;
    int landings;  // after 1.9 s, then after 2.1 s and 5 s since the arming
    int after, late;
  };
  const Row rows[] = {
      {"armed, on the pad", 0, true, 0, 1, 1},
      {"not armed", 0, false, 0, 0, 0},
      {"armed, beside the pad", 8, true, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    takeOffs = landings = 0;
    BuildPad(r.x);
    if (r.arm) pad->ArmLanding();
    Steps(95);
    EXPECT_EQ(landings, r.landings);
    Steps(10);
    EXPECT_EQ(landings, r.after);
    Steps(145);
    EXPECT_EQ(landings, r.late);
    EXPECT_EQ(takeOffs, 0);
  }
  BuildPad(0);
  takeOffs = landings = 0;
  pad->ArmLanding();
  Steps(110);
  pad->ArmLanding();  // armed again: the next two seconds count again
  Steps(110);
  EXPECT_EQ(landings, 2);
}

TEST_F(HeliPadTest, TakeOffReportsOnceAtItsHeight) {
  BuildPad(0);
  heli->SetEngineForce(12);  // hovers near 18 m
  int steps = 0;
  while (heli->HelicopterModel->position().y < pad->takeOffHeight - 0.05f && steps < 400) {
    EXPECT_EQ(takeOffs, 0);
    Steps(1);
    ++steps;
  }
  Steps(2);
  EXPECT_EQ(takeOffs, 1);
  heli->SetEngineForce(0);  // down again, and up once more
  Steps(150);
  heli->SetEngineForce(12);
  Steps(300);
  EXPECT_EQ(takeOffs, 1);
  EXPECT_EQ(landings, 0);  // never armed
}

}  // namespace

namespace {

TEST_F(HelicopterTest, ReadOutMeasuresTheGroundBelowPastTheHookAndItsLoad) {
  struct Row {
    const char* name;
    int hookLayer;  // of the hook's collider right under the helicopter
    float height;   // shown
  };
  const Row rows[] = {
      {"hook on the Ignore Raycast layer", 2, 10},
      {"hook on the default layer (a level's mistake)", 0, 4.5f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Build(10);
    body->useGravity = false;
    GameObject* hook = GameObject::Create("Hook");
    hook->layer = r.hookLayer;
    hook->transform().SetPosition({0, 5, 0});
    hook->AddComponent<BoxCollider>()->size = {1, 1, 1};
    auto* rope = heliObject->AddComponent<PhysicsRope>();
    rope->length = 2;
    rope->extension = 1.5f;
    auto* hud = GameObject::Create("Readout")->AddComponent<HeliHud>();
    hud->body = &heliObject->transform();
    hud->rope = rope;
    heli->start_engineforce = 0;
    Steps(1);
    EXPECT_NEAR(hud->heightAboveGround, r.height, 0.05f);
    EXPECT_FLOAT_EQ(hud->ropeLength, 3.5f);
  }
}

}  // namespace
