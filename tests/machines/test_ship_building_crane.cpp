// The ship-building crane in a tiny headless world: a portal on the ground, a crab
// on the portal, a rope scaled from the crab with its end point, a hook that follows
// it, and a camera that can turn; one fixed step of 0.02 s per frame.
#include <gtest/gtest.h>

#include <string>

#include "game/machines/GantrySounds.h"
#include "game/machines/ShipBuildingCrane.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

using namespace ws;

namespace {

constexpr float kStep = 0.02f;

struct ShipBuildingCraneTest : ::testing::Test {
  ShipBuildingCrane* crane = nullptr;
  Transform *portal = nullptr, *crab = nullptr, *rope = nullptr, *end = nullptr, *hook = nullptr,
            *cam = nullptr;

  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    Log::SetEchoToStderr(false);
    SceneManager::CreateScene("Test");
    GameObject* root = GameObject::Create("Gantry");
    portal = &Child(root->transform(), "Portal");
    crab = &Child(*portal, "Crab");
    crab->SetLocalPosition({0, 20, 0});
    rope = &Child(*crab, "Rope");
    end = &Child(*rope, "End");
    end->SetLocalPosition({0, -1, 0});
    hook = &GameObject::Create("Hook")->transform();
    cam = &GameObject::Create("Camera")->transform();

    crane = root->AddComponent<ShipBuildingCrane>();
    crane->body1 = portal;
    crane->body2 = crab;
    crane->rope = rope;
    crane->cam = cam;
    crane->followpoint = end;
    crane->follower = hook;
    crane->body1_min = {-100, 0, -100};
    crane->body1_max = {100, 0, 100};
    crane->body2_min = {-100, 20, -100};
    crane->body2_max = {100, 20, 100};
    crane->rope_min = {1, 1, 1};
    crane->rope_max = {1, 12, 1};
    crane->rope_direction = {0, 1, 0};
    crane->speed = 2;
    crane->body1_axis = "SBPortal";
    crane->body2_axis = "SBCrab";
    crane->rope_axis = "SBRope";
  }
  void TearDown() override { Engine::Reset(); }

  static Transform& Child(Transform& parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent, false);
    return go->transform();
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(kStep);
  }
  static bool Inside(const Vector3& v, const Vector3& lo, const Vector3& hi) {
    const float e = 1e-5f;
    return v.x >= lo.x - e && v.y >= lo.y - e && v.z >= lo.z - e && v.x <= hi.x + e &&
           v.y <= hi.y + e && v.z <= hi.z + e;
  }
};

TEST_F(ShipBuildingCraneTest, CarriagesDriveAlongTheCameraThroughTheirOwnFrame) {
  struct Row {
    const char* name;
    Vector3 camEuler;     // degrees
    Vector3 portalEuler;  // the portal's own frame
    float portalScale;
    Vector3 portalStep;  // world metres per step at +1 (y is held by the box)
    Vector3 crabStep;    // at +1 on the crab's axis
  };
  const float d = 2 * kStep;  // metres per step at full input
  const float h = d * 0.70710678f;
  const Row rows[] = {
      {"camera along +z", {0, 0, 0}, {0, 0, 0}, 1, {0, 0, d}, {d, 0, 0}},
      {"camera turned to +x", {0, 90, 0}, {0, 0, 0}, 1, {d, 0, 0}, {0, 0, -d}},
      {"camera turned around", {0, 180, 0}, {0, 0, 0}, 1, {0, 0, -d}, {-d, 0, 0}},
      {"camera at 45 degrees", {0, 45, 0}, {0, 0, 0}, 1, {h, 0, h}, {h, 0, -h}},
      // Looking down 45°: forward loses half its length to y, which the box holds.
      {"camera looking down", {45, 0, 0}, {0, 0, 0}, 1, {0, 0, h}, {d, 0, 0}},
      // A portal turned half round drives the other way; the crab on it is turned back
      // by the same frame twice (its own and its parent's), so it keeps its way.
      {"portal turned half round", {0, 0, 0}, {0, 180, 0}, 1, {0, 0, -d}, {d, 0, 0}},
      // Scaled 2: the crab's step is scaled by its own frame and again by the portal's.
      {"portal scaled 2", {0, 0, 0}, {0, 0, 0}, 2, {0, 0, 2 * d}, {4 * d, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    cam->SetEulerAngles(r.camEuler);
    portal->SetLocalEulerAngles(r.portalEuler);
    portal->SetLocalScale(Vector3(r.portalScale));
    Steps(1);
    const Vector3 p0 = portal->position(), c0 = crab->position();
    Input::SetAxis("SBPortal", 1);
    Steps(1);
    Input::SetAxis("SBPortal", 0);
    const Vector3 pStep = portal->position() - p0;
    EXPECT_NEAR(glm::distance(pStep, r.portalStep), 0, 1e-4)
        << pStep.x << " " << pStep.y << " " << pStep.z;
    const Vector3 c1 = crab->position();
    EXPECT_NEAR(glm::distance(c1 - c0, pStep), 0, 1e-4);  // the crab rides on the portal
    Input::SetAxis("SBCrab", 1);
    Steps(1);
    Input::SetAxis("SBCrab", 0);
    const Vector3 cStep = crab->position() - c1;
    EXPECT_NEAR(glm::distance(cStep, r.crabStep), 0, 1e-4)
        << cStep.x << " " << cStep.y << " " << cStep.z;
    EXPECT_EQ(crane->direction, crab->TransformVector(cam->right()));
    EXPECT_NEAR(glm::distance(hook->position(), end->position()), 0, 1e-5);
  }
}

TEST_F(ShipBuildingCraneTest, CarriagesNeverLeaveTheirBoxesWhateverTheCameraHeading) {
  const Vector3 lo1{-3, 0, -8}, hi1{3, 0, 8}, lo2{-5, 20, -1}, hi2{5, 20, 1};
  for (float heading = 0; heading < 360; heading += 30) {
    SCOPED_TRACE(heading);
    SetUp();
    crane->body1_min = lo1;
    crane->body1_max = hi1;
    crane->body2_min = lo2;
    crane->body2_max = hi2;
    cam->SetEulerAngles({35, heading, 0});
    const float inputs[][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (const auto& in : inputs) {
      Input::SetAxis("SBPortal", in[0]);
      Input::SetAxis("SBCrab", in[1]);
      for (int i = 0; i < 1500; ++i) {
        Steps(1);
        ASSERT_TRUE(Inside(portal->localPosition(), lo1, hi1));
        ASSERT_TRUE(Inside(crab->localPosition(), lo2, hi2));
      }
    }
    // Held long enough, every heading off the axes reaches a corner of each box.
    if (static_cast<int>(heading) % 90 != 0) {
      EXPECT_NEAR(std::abs(portal->localPosition().z), 8, 1e-4);
      EXPECT_NEAR(std::abs(crab->localPosition().x), 5, 1e-4);
    }
  }
}

TEST_F(ShipBuildingCraneTest, RopeScaleGrowsBySpeedTimesStepUpToItsBox) {
  struct Row {
    const char* name;
    Vector3 direction;
    float input;
    int steps;
    Vector3 scale;
  };
  const Row rows[] = {
      {"one step at +1: 0.04 x direction", {0, 1, 0}, 1, 1, {1, 1.04f, 1}},
      {"ten steps", {0, 1, 0}, 1, 10, {1, 1.4f, 1}},
      {"a slanted direction", {0, 0.5f, 0.5f}, 1, 1, {1, 1.02f, 1}},  // z held at 1 by the box
      {"half input", {0, 1, 0}, 0.5f, 10, {1, 1.2f, 1}},
      {"held long: stops at rope_max", {0, 1, 0}, 1, 1000, {1, 12, 1}},
      {"hauled in: stops at rope_min", {0, 1, 0}, -1, 10, {1, 1, 1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    crane->rope_direction = r.direction;
    Steps(1);
    Input::SetAxis("SBRope", r.input);
    Steps(r.steps);
    EXPECT_NEAR(glm::distance(rope->localScale(), r.scale), 0, 1e-4);
    // The hook hangs at the rope's end, which the scale carries down.
    EXPECT_NEAR(hook->position().y, 20 - r.scale.y, 1e-4);
  }
}

TEST_F(ShipBuildingCraneTest, ClampHoldsEachComponentToItsOwnRange) {
  const Vector3 lo{-1, 0, 2}, hi{1, 0, 5};
  EXPECT_EQ(ShipBuildingCrane::Clamp({-3, 7, 3}, lo, hi), Vector3(-1, 0, 3));
  EXPECT_EQ(ShipBuildingCrane::Clamp({0.5f, -2, 9}, lo, hi), Vector3(0.5f, 0, 5));
}

TEST_F(ShipBuildingCraneTest, MissingCameraLogsAnErrorAndLeavesTheCraneIdle) {
  crane->cam = nullptr;
  Log::ClearHistory();
  Input::SetAxis("SBPortal", 1);
  Input::SetAxis("SBRope", 1);
  Steps(10);
  int errors = 0;
  for (const LogEntry& e : Log::History())
    if (e.level == LogLevel::Error) {
      ++errors;
      EXPECT_NE(e.text.find("cam"), std::string::npos) << e.text;
    }
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(portal->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(rope->localScale(), Vector3(1, 1, 1));
}

TEST_F(ShipBuildingCraneTest, SoundsFollowTheDrivenParts) {
  auto* sounds = crane->gameObject().AddComponent<GantrySounds>();
  sounds->crane = crane;
  AudioSource* travel = portal->gameObject().AddComponent<AudioSource>();
  AudioSource* winch = crab->gameObject().AddComponent<AudioSource>();
  for (AudioSource* a : {travel, winch}) {
    a->clip = AudioClip::Tone("loop", 1);
    a->loop = true;
  }
  sounds->travel = travel;
  sounds->winch = winch;
  struct Row {
    const char* name;
    const char* axis;  // held at 0.5 for a step; nullptr: nothing held
    bool travel, winch;
  };
  const Row rows[] = {
      {"portal", "SBPortal", true, false},
      {"crab", "SBCrab", true, false},
      {"rope", "SBRope", false, true},
      {"nothing held: both stop", nullptr, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (const char* axis : {"SBPortal", "SBCrab", "SBRope"}) Input::SetAxis(axis, 0);
    if (r.axis) Input::SetAxis(r.axis, 0.5f);
    Steps(2);
    EXPECT_EQ(travel->isPlaying(), r.travel);
    EXPECT_EQ(winch->isPlaying(), r.winch);
  }
}

}  // namespace
