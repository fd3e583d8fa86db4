// Driving a four-wheeled vehicle on a flat slab in a tiny headless world: a 1200 kg
// body on ray-cast wheels, the driver reading script axes, one fixed step per frame.
#include <gtest/gtest.h>

#include <cmath>

#include "game/machines/VehicleDrive.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"

using namespace ws;

namespace {

constexpr float kStep = 0.02f;

struct VehicleTest : ::testing::Test {
  GameObject* truck = nullptr;
  RaycastVehicle* wheels = nullptr;
  VehicleDrive* drive = nullptr;
  Rigidbody* body = nullptr;
  bool rearSteer = false;  // list the rear wheels first, so they steer

  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    Log::SetEchoToStderr(false);
    SceneManager::CreateScene("Test");
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};

    truck = GameObject::Create("Truck");
    truck->transform().SetPosition({0, 1.2f, 0});
    body = truck->AddComponent<Rigidbody>();
    body->mass = 1200;
    auto* box = truck->AddComponent<BoxCollider>();
    box->size = {2, 1, 4};
    box->center = {0, 0.3f, 0};
    wheels = truck->AddComponent<RaycastVehicle>();
    const float front = rearSteer ? -1.4f : 1.4f;
    for (Vector3 at : {Vector3(-1, -0.4f, front), Vector3(1, -0.4f, front),
                       Vector3(-1, -0.4f, -front), Vector3(1, -0.4f, -front)}) {
      GameObject* w = GameObject::Create("Wheel");
      w->transform().SetParent(&truck->transform(), false);
      w->transform().SetLocalPosition(at);
      wheels->wheels.push_back(&w->transform());
    }
    drive = truck->AddComponent<VehicleDrive>();
    drive->vehicle = wheels;
    Steps(100);  // settle on the springs
  }
  void TearDown() override { Engine::Reset(); }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(kStep);
  }
  static void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }
};

TEST_F(VehicleTest, StandsOnItsWheelsAndReachesTopSpeedThenStopsWithTheBrake) {
  EXPECT_EQ(wheels->wheelsOnGround(), 4);
  const float restY = truck->transform().position().y;
  EXPECT_LT(restY, 0.8f);  // on compressed springs: the tyres (0.4 below the hubs) meet the slab
  EXPECT_GT(restY, 0.6f);
  Steps(25);
  EXPECT_NEAR(truck->transform().position().y, restY, 0.005f);  // at rest
  const float startZ = truck->transform().position().z;
  Input::SetAxis("Vertical", 1);
  Seconds(8);
  EXPECT_NEAR(wheels->forwardSpeed(), drive->topSpeed, 0.5f);
  EXPECT_GT(truck->transform().position().z - startZ, 30);  // forward is +z
  EXPECT_NEAR(truck->transform().position().x, 0, 0.2f);    // straight on
  Seconds(4);
  EXPECT_LT(wheels->forwardSpeed(), drive->topSpeed + 0.5f);  // it holds top speed

  Input::SetAxis("Vertical", -1);
  Seconds(0.5f);
  EXPECT_LT(wheels->forwardSpeed(), drive->topSpeed - 1);
  Input::SetAxis("Vertical", 0);  // pedal let go once stopped, so reverse never engages
  for (int i = 0; i < 400 && wheels->forwardSpeed() > 0.45f; ++i) {
    Input::SetAxis("Vertical", -1);
    Steps(1);
  }
  Input::SetAxis("Vertical", 0);
  Seconds(3);
  EXPECT_NEAR(wheels->forwardSpeed(), 0, 0.1f);
}

TEST_F(VehicleTest, SteersRightAndBacksUpInReverse) {
  // Trailing steered wheels (a pallet jack's) turn the other way for the same turn.
  rearSteer = true;
  SetUp();
  Input::SetAxis("Vertical", 1);
  Input::SetAxis("Horizontal", 1);
  Seconds(1.2f);
  EXPECT_GT(truck->transform().forward().x, 0.3f);  // heading right; the tail swings out
  EXPECT_GT(glm::dot(wheels->wheels[0]->right(), truck->transform().forward()), 0.3f);

  rearSteer = false;
  SetUp();
  Input::SetAxis("Vertical", 1);
  Input::SetAxis("Horizontal", 1);
  Seconds(1.2f);
  EXPECT_GT(truck->transform().position().x, 1);  // right is +x
  EXPECT_GT(truck->transform().forward().x, 0.3f);
  // The steered front wheels show the turn (their axles swing back on the right); the
  // rear ones do not.
  EXPECT_LT(glm::dot(wheels->wheels[0]->right(), truck->transform().forward()), -0.3f);
  EXPECT_NEAR(glm::dot(wheels->wheels[2]->right(), truck->transform().forward()), 0, 1e-3);

  Input::SetAxis("Horizontal", 0);
  Input::SetAxis("Vertical", -1);
  Seconds(6);
  EXPECT_LT(wheels->forwardSpeed(), -1);
  EXPECT_GT(wheels->forwardSpeed(), -drive->reverseSpeed - 0.3f);
}

TEST_F(VehicleTest, CannotLeaveTheWorld) {
  struct Row {
    const char* name;
    Vector3 min, max;
    float throttle;
  };
  const Row rows[] = {
      {"ahead", {-50, -20, -50}, {50, 50, 12}, 1},
      {"behind", {-50, -20, -3}, {50, 50, 50}, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    drive->worldMin = r.min;
    drive->worldMax = r.max;
    Input::SetAxis("Vertical", r.throttle);
    Seconds(10);
    const Vector3 p = truck->transform().position();
    EXPECT_GE(p.z, r.min.z - 0.3f);
    EXPECT_LE(p.z, r.max.z + 0.3f);
    EXPECT_GT(p.y, 0);  // still on its wheels
  }
  // Fallen through the ground: back at the start pose.
  SetUp();
  const Vector3 start = truck->transform().position();
  drive->worldMin.y = -5;
  truck->transform().SetPosition({20, -30, 20});
  Steps(2);
  EXPECT_LT(glm::distance(truck->transform().position(), start), 0.5f);
}

TEST_F(VehicleTest, StandsParkedWhileItsControlsAreHidden) {
  GameObject* controls = GameObject::Create("DrivingControls");
  controls->SetActive(false);
  drive->activeWith = controls;
  const Vector3 start = truck->transform().position();
  Input::SetAxis("Vertical", 1);
  Seconds(2);
  EXPECT_LT(glm::distance(truck->transform().position(), start), 0.05f);
  controls->SetActive(true);
  Seconds(2);
  EXPECT_GT(glm::distance(truck->transform().position(), start), 3);
}

}  // namespace

namespace {

// A knock turns the body 10 degrees; with keepHeading the centred wheel steers it back
// to where it was heading, whichever way it rolls and whichever wheels steer.
TEST_F(VehicleTest, KeepHeadingStraightensACentredWheel) {
  struct Row {
    const char* name;
    float keepHeading;
    float headingStep;
    float throttle;
    bool rearSteer;
    bool touchWheel;  // after the knock the wheel is touched and let go again
    float settles;    // degrees from the heading before the knock
  };
  const Row rows[] = {
      {"off", 0, 0, 1, false, false, 10},
      {"forwards", 2, 0, 1, false, false, 0},
      {"backwards", 2, 0, -1, false, false, 0},
      {"rear-steered forwards", 2, 0, 1, true, false, 0},
      {"rear-steered backwards", 2, 0, -1, true, false, 0},
      // Let go 10 degrees off, the wheel holds that heading, or the nearest step.
      {"let go off the heading", 2, 0, 1, false, true, 10},
      {"let go, snapped to 45 degrees", 2, 45, 1, false, true, 0},
      {"let go, snapped to 8 degrees", 2, 8, 1, false, true, 8},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    rearSteer = r.rearSteer;
    SetUp();
    drive->keepHeading = r.keepHeading;
    drive->headingStep = r.headingStep;
    Input::SetAxis("Vertical", r.throttle);
    Seconds(3);
    const float heading = truck->transform().eulerAngles().y;
    truck->transform().SetRotation(AngleAxis(heading + 10, {0, 1, 0}));
    if (r.touchWheel) {
      Input::SetAxis("Horizontal", 0.01f);
      Steps(1);
      Input::SetAxis("Horizontal", 0);
    }
    Seconds(5);
    const float drift = std::remainder(truck->transform().eulerAngles().y - heading, 360.0f);
    EXPECT_NEAR(drift, r.settles, 1.5f);
  }
}

// Knocked half a metre sideways (and 10 degrees round), a jack with lanes 2 m apart
// finds its lane again, forwards and backwards, without lanes it carries on offset.
TEST_F(VehicleTest, LaneStepBringsItBackOntoItsLane) {
  struct Row {
    const char* name;
    float laneStep;
    float throttle;
    float settlesAt;  // x after the run
  };
  const Row rows[] = {
      {"no lanes", 0, 1, 0},  // the heading comes back, the offset stays
      {"forwards", 2, 1, 0},
      {"backwards", 2, -1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    drive->keepHeading = 2;
    drive->headingStep = 90;
    drive->laneStep = r.laneStep;
    Input::SetAxis("Vertical", r.throttle);
    Seconds(2);
    Transform& t = truck->transform();
    t.SetPositionAndRotation(t.position() + Vector3(0.5f, 0, 0), AngleAxis(10, {0, 1, 0}));
    Seconds(8);
    if (r.laneStep > 0)
      EXPECT_NEAR(t.position().x, r.settlesAt, 0.1f);
    else
      EXPECT_GT(t.position().x, 0.4f);
    EXPECT_NEAR(std::remainder(t.eulerAngles().y, 360.0f), 0, 2);
  }
}

}  // namespace

namespace {

// The wheels belong to the body's place in the physics world: when the object leaves
// the world and comes back, or its body is taken away, nothing dangles, and the vehicle
// drives again on the new body.
TEST_F(VehicleTest, SurvivesItsBodyLeavingAndComingBack) {
  truck->SetActive(false);
  Steps(5);
  truck->SetActive(true);
  Steps(50);
  EXPECT_EQ(wheels->wheelsOnGround(), 4);
  const float z = truck->transform().position().z;
  Input::SetAxis("Vertical", 1);
  Seconds(2);
  EXPECT_GT(truck->transform().position().z - z, 3);

  Destroy(body);  // gone at the end of the frame
  Steps(5);
  EXPECT_EQ(wheels->wheelsOnGround(), 0);
  EXPECT_EQ(wheels->forwardSpeed(), 0);
  Input::SetAxis("Vertical", 0);
}

}  // namespace
