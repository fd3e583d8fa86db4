// The excavator in a tiny headless world: a kinematic machine whose only collider is
// the bucket's box, four joints driven by the two script axes, loads tagged "PickAble"
// placed against the bucket; one 0.02 s fixed step per frame.
#include <gtest/gtest.h>

#include <string>

#include "game/machines/ExcavatorControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace ws;

namespace {

constexpr float kStep = 0.02f;

// Provides a machine at rest within all its joint limits and without gravity, so a load stays
// where a test puts it until the bucket takes it. Several tests build a fresh machine for each row
// by calling SetUp and TearDown themselves.
struct ExcavatorTest : ::testing::Test {
  ExcavatorControl* ex = nullptr;
  Transform *body = nullptr, *boom = nullptr, *stick = nullptr, *bucket = nullptr;
  GameObject* grip = nullptr;
  Transform* seat = nullptr;   // objPosition
  GameObject* site = nullptr;  // the loads' parent

  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    // Gravity would pull a load away from the bucket before the contact is handled. The drop test
    // turns it on once the load is held.
    Physics::SetGravity({0, 0, 0});
    Log::SetEchoToStderr(false);
    SceneManager::CreateScene("Test");
    GameObject* root = GameObject::Create("Excavator");
    // The component sits on the same object as this body. The bucket's collider, several levels
    // further down, belongs to that body, so its contacts reach the component from there.
    root->AddComponent<Rigidbody>()->isKinematic = true;
    body = &Child(root->transform(), "Body");
    boom = &Child(*body, "Boom");
    stick = &Child(*boom, "Stick");
    bucket = &Child(*stick, "Bucket");
    bucket->gameObject().AddComponent<BoxCollider>()->size = {1, 1, 1};
    grip = &Child(*bucket, "Grip").gameObject();
    grip->tag = "Hand";
    seat = &Child(grip->transform(), "Seat");
    seat->SetLocalPosition({0, 0.3f, 0});
    site = GameObject::Create("Site");

    ex = root->AddComponent<ExcavatorControl>();
    ex->body = body;
    ex->lBow = boom;
    ex->arm = stick;
    ex->hand = bucket;
    ex->minBody = 0;
    ex->maxBody = 359;
    ex->minLBow = 10;
    ex->maxLBow = 40;
    ex->minArm = 230;
    ex->maxArm = 310;
    ex->minHand = 20;
    ex->maxHand = 110;
    ex->handObj = grip;
    ex->objPosition = seat;
    // Lies inside the bucket's range of 20 to 110, so the bucket can pass it in both directions.
    ex->dumpAngle = 90;
    Pose(30, 250, 50);
  }
  void TearDown() override { Engine::Reset(); }

  static Transform& Child(Transform& parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent, false);
    return go->transform();
  }
  // The arm joints turn about their local z and the slewing body about y. The angles are raw
  // values from 0 to 360, the same scale as the limits.
  void Pose(float b, float s, float k) {
    boom->SetLocalEulerAngles({0, 0, b});
    stick->SetLocalEulerAngles({0, 0, s});
    bucket->SetLocalEulerAngles({0, 0, k});
  }
  // A dirt load with a solid box and a body, at `at` (world).
  GameObject* Load(const char* name, Vector3 at, const char* tag = "PickAble") {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&site->transform(), false);
    go->tag = tag;
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
    go->AddComponent<Rigidbody>()->mass = 40;
    return go;
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(kStep);
  }
  // Adding a half before the cast rounds to the nearest step, so 4.8 s gives 240 steps even if the
  // quotient falls slightly short.
  static void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }
  static bool Logged(const std::string& text) {
    for (const LogEntry& e : Log::History())
      if (e.text == text) return true;
    return false;
  }
  bool BucketColliderOn() const {
    return bucket->gameObject().GetComponent<BoxCollider>()->enabled();
  }
};

TEST_F(ExcavatorTest, ArmInputRunsTheChainBoomThenStickThenBucket) {
  struct Row {
    const char* name;
    float boom, stick, bucket;  // start, raw degrees
    float input;
    int steps;
    // The rows show an uneven handover. Going up, the next joint turns once the previous one is at
    // its max, even if it got there in the same step: 39.98 + 0.04 is clamped to 40 and the stick
    // still turns a full 0.04. Going down, the next joint joins in while the previous one is still
    // 0.5 above its min, so both turn together; at 1.5 above, it waits.
    float boomAfter, stickAfter, bucketAfter;
  };
  // Limits: boom 10..40, stick 230..310, bucket 20..110; 2 deg/s, so 0.04 per step.
  const Row rows[] = {
      {"boom below max turns alone", 30, 250, 50, 1, 1, 30.04f, 250, 50},
      {"half input turns half as far", 30, 250, 50, 0.5f, 1, 30.02f, 250, 50},
      {"one second at full input turns 2 degrees", 30, 250, 50, 1, 50, 32, 250, 50},
      {"boom exactly at max: the stick turns in the same step", 40, 250, 50, 1, 1, 40, 250.04f, 50},
      {"boom reaching max this step passes on at once", 39.98f, 250, 50, 1, 1, 40, 250.04f, 50},
      {"boom and stick at max: the bucket turns", 40, 310, 50, 1, 1, 40, 310, 50.04f},
      {"everything at max stays there", 40, 310, 110, 1, 10, 40, 310, 110},
      {"boom at min + 0.5: the stick already turns", 10.5f, 250, 50, -1, 1, 10.46f, 249.96f, 50},
      {"boom 1.5 above min turns alone", 11.5f, 250, 50, -1, 1, 11.46f, 250, 50},
      {"boom at min, stick at min + 0.5: the bucket turns", 10, 230.5f, 50, -1, 1, 10, 230.46f,
       49.96f},
      {"everything at min stays there", 10, 230, 20, -1, 10, 10, 230, 20},
      {"no input: nothing turns", 30, 250, 50, 0, 10, 30, 250, 50},
      {"a boom outside its range is clamped in without input", 5, 250, 50, 0, 1, 10, 250, 50},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Pose(r.boom, r.stick, r.bucket);
    Input::SetAxis("ExcvatorArm", r.input);
    Steps(r.steps);
    EXPECT_FLOAT_EQ(ex->StateLBow, r.input);
    // The tolerance is far below the 0.04 of a single step and the 0.02 of a half-input step, so
    // one step too many or too few is noticed.
    EXPECT_NEAR(boom->localEulerAngles().z, r.boomAfter, 2e-3);
    EXPECT_NEAR(stick->localEulerAngles().z, r.stickAfter, 2e-3);
    EXPECT_NEAR(bucket->localEulerAngles().z, r.bucketAfter, 2e-3);
    TearDown();
  }
}

TEST_F(ExcavatorTest, SlewingClampsTheRawAngleSoARangeCannotBeCrossedThroughZero) {
  struct Row {
    const char* name;
    float start, input;
    float after;  // raw degrees after 2 s at 90 deg/s
  };
  // One step adds 1.8 degrees, so from 359 the sum is 360.8 and is clamped back to 359 before it
  // can wrap to 0.8. The last row starts at 10, which is only 11 degrees from 359 around the
  // circle, yet it goes to 300 because the comparison uses plain numbers.
  const Row rows[] = {
      {"up to 359, not on through 0", 330, 1, 359},
      {"at 359 more input stays", 359, 1, 359},
      {"down to 300", 330, -1, 300},
      {"below the range: clamped up to 300", 10, 0, 300},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    ex->minBody = 300;
    ex->maxBody = 359;
    ex->MovementSpeed = 90;
    body->SetLocalEulerAngles({0, r.start, 0});
    Input::SetAxis("ExcvatorBody", r.input);
    // 100 steps at 90 degrees per second would turn 180 degrees, more than the whole range, so
    // each moving row is certain to reach its limit.
    Steps(100);
    EXPECT_FLOAT_EQ(ex->StateBody, r.input);
    EXPECT_NEAR(body->localEulerAngles().y, r.after, 2e-3);
    // Slewing is only about y; the arm axis was not touched.
    EXPECT_NEAR(boom->localEulerAngles().z, 30, 1e-3);
    TearDown();
  }
}

TEST_F(ExcavatorTest, ProjectorFollowsItsPointOnlyWhenBothAreSet) {
  Transform& projector = GameObject::Create("Projector")->transform();
  Transform& point = Child(*bucket, "Point");
  point.SetLocalPosition({2, -1, 0});
  ex->projector = &projector;
  Steps(1);
  // With just one of the two references set the projector must stay at the origin, and the empty
  // one must not be followed.
  EXPECT_EQ(projector.position(), Vector3(0));  // no point yet
  ex->pos = &point;
  Steps(1);
  // The projector is not a child of the bucket, so it has to be given the point's world position.
  EXPECT_NEAR(glm::distance(projector.position(), point.position()), 0, 1e-5);
}

TEST_F(ExcavatorTest, AnEmptyJointLogsItAndLeavesTheMachineIdle) {
  ex->arm = nullptr;
  Input::SetAxis("ExcvatorArm", 1);
  Input::SetAxis("ExcvatorBody", 1);
  Steps(5);
  EXPECT_TRUE(Logged("/Excavator ExcavatorControl.arm: required reference is empty"));
  // The boom and the slewing body are both present and both have input, yet neither moves: one
  // empty joint stops the whole machine.
  EXPECT_NEAR(boom->localEulerAngles().z, 30, 1e-4);
  EXPECT_NEAR(body->localEulerAngles().y, 0, 1e-4);
}

TEST_F(ExcavatorTest, OnlyAPickAbleLoadIsScoopedAndOnlyWhileTheGripIsTaggedHand) {
  struct Row {
    const char* name;
    const char* loadTag;
    const char* gripTag;
    bool scooped;
  };
  const Row rows[] = {
      {"PickAble against the bucket", "PickAble", "Hand", true},
      {"another tag", "Load", "Hand", false},
      {"grip not tagged Hand", "PickAble", "Untagged", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    grip->tag = r.gripTag;
    // The half sizes are 0.5 and 0.3, so boxes touch up to 0.8 apart along x when aligned. At 0.5
    // they overlap from the first step.
    GameObject* load = Load("Dirt", bucket->position() + Vector3(0.5f, 0, 0), r.loadTag);
    Steps(2);
    if (r.scooped) {
      EXPECT_EQ(ex->held(), load);
      EXPECT_EQ(ex->pickObject.get(), load);
      EXPECT_EQ(load->transform().parent(), &grip->transform());
      EXPECT_NEAR(glm::distance(load->transform().position(), seat->position()), 0, 1e-4);
      // The body is removed, not just made kinematic, so a load in the bucket is no longer
      // simulated and simply follows the grip. The drop has to create a new one.
      EXPECT_EQ(load->GetComponent<Rigidbody>(), nullptr);
      EXPECT_FALSE(load->GetComponent<BoxCollider>()->enabled());
      EXPECT_FALSE(BucketColliderOn());
      // The load rides in the bucket as the arm moves.
      Input::SetAxis("ExcvatorBody", 1);
      ex->MovementSpeed = 45;
      // 20 steps at 45 degrees per second slew the machine by 18 degrees, enough to separate a
      // load that rides along from one left in place.
      Steps(20);
      EXPECT_NEAR(glm::distance(load->transform().position(), seat->position()), 0, 1e-4);
    } else {
      EXPECT_EQ(ex->held(), nullptr);
      EXPECT_EQ(load->transform().parent(), &site->transform());
      EXPECT_NE(load->GetComponent<Rigidbody>(), nullptr);
      EXPECT_TRUE(BucketColliderOn());
    }
    TearDown();
  }
}

TEST_F(ExcavatorTest, WhileHoldingFurtherContactsDoNothingAndTheColliderReturnsAfter5s) {
  GameObject* first = Load("First", bucket->position() + Vector3(0.5f, 0, 0));
  GameObject* second = Load("Second", bucket->position() + Vector3(-0.5f, 0, 0));
  Steps(2);
  // Both touched the bucket in the same step: one is taken, the other left alone.
  GameObject* taken = ex->held();
  // Which of the two contacts is handled first is not fixed, so the test accepts either and checks
  // the other one against it.
  ASSERT_TRUE(taken == first || taken == second);
  GameObject* other = taken == first ? second : first;
  EXPECT_EQ(other->transform().parent(), &site->transform());
  EXPECT_NE(other->GetComponent<Rigidbody>(), nullptr);

  // With the two steps above this is 4.84 s after the start, just short of the 5 s. The next 0.4 s
  // brings it to 5.24 s, so the return is pinned between the two.
  Seconds(4.8f);
  EXPECT_FALSE(BucketColliderOn());
  Seconds(0.4f);
  EXPECT_TRUE(BucketColliderOn());

  // The bucket's collider is back and touches a third load: still holding, so nothing.
  GameObject* third = Load("Third", bucket->position() + Vector3(0, 0.5f, 0));
  // The collider is on again, so contacts do arrive here. What protects the held load is the check
  // for holding, not the missing collider.
  Steps(3);
  EXPECT_EQ(ex->held(), taken);
  EXPECT_EQ(third->transform().parent(), &site->transform());
  EXPECT_NE(third->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(ExcavatorTest, CurlingOutPastTheDumpAngleDropsTheLoadWithItsBodyBack) {
  Pose(40, 310, 60);  // boom and stick at max: arm input moves the bucket
  GameObject* load = Load("Dirt", bucket->position() + Vector3(0.5f, 0, 0));
  Steps(2);
  ASSERT_EQ(ex->held(), load);
  // Turned on only now that the load is held, so the fall measured below starts at the drop.
  Physics::SetGravity({0, -9.81f, 0});
  ex->MovementSpeed = 20;  // 0.4 deg per step: 60 to 90 in 75 steps

  Input::SetAxis("ExcvatorArm", 1);
  Steps(70);
  EXPECT_EQ(ex->held(), load);  // 88 degrees: not yet
  // 80 steps of 0.4 degrees would bring the bucket to 92, so the crossing of 90 falls inside these
  // ten steps.
  Steps(10);
  Input::SetAxis("ExcvatorArm", 0);
  EXPECT_EQ(ex->held(), nullptr);
  EXPECT_EQ(load->transform().parent(), &site->transform());
  Rigidbody* rb = load->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  // The old body is gone, so its mass must have been remembered at the scoop and given to the new
  // one.
  EXPECT_FLOAT_EQ(rb->mass, 40);
  EXPECT_TRUE(load->GetComponent<BoxCollider>()->enabled());
  // The falling load drops clear of the bucket: its collider is off for 1 s.
  EXPECT_FALSE(BucketColliderOn());

  const float y = load->transform().position().y;
  // The drop came up to about 0.1 s earlier, so this checks at roughly 0.6 s and the later wait at
  // roughly 1.2 s, on either side of the 1 s. Less than 3 s have passed since the scoop by then,
  // so the collider's return cannot come from the 5 s delay that the scoop began.
  Seconds(0.5f);
  EXPECT_LT(load->transform().position().y, y - 0.5f);
  EXPECT_FALSE(BucketColliderOn());
  Seconds(0.6f);
  EXPECT_TRUE(BucketColliderOn());
  EXPECT_EQ(ex->held(), nullptr);
}

TEST_F(ExcavatorTest, ALoadScoopedWithTheBucketOpenFallsOnlyAfterTheNextCurlOut) {
  ex->MovementSpeed = 50;  // 1 deg per step
  // Being past 90 is not enough for a drop: the load is taken at 100 and must stay. A drop needs
  // the angle to pass 90 on the way out.
  Pose(10, 230, 100);      // everything down, bucket already past the dump angle
  GameObject* load = Load("Dirt", bucket->position() + Vector3(0.5f, 0, 0));
  Steps(2);
  ASSERT_EQ(ex->held(), load);

  Input::SetAxis("ExcvatorArm", 1);  // raise all the way: the bucket opens further
  // The boom needs 30 steps, the stick 80 and the bucket 10, so 150 steps bring all three to their
  // max.
  Steps(150);
  EXPECT_NEAR(bucket->localEulerAngles().z, 110, 1e-3);
  EXPECT_EQ(ex->held(), load);

  Input::SetAxis("ExcvatorArm", -1);  // all the way down and curled in
  // 30, 80 and 90 steps fill the 200 at most, and the early handover on the way down saves a few.
  // The bucket passes 90 here too, but inward, which must not drop the load.
  Steps(200);
  EXPECT_NEAR(bucket->localEulerAngles().z, 20, 1e-3);
  EXPECT_EQ(ex->held(), load);

  Input::SetAxis("ExcvatorArm", 1);  // and out again past 90
  // After 30 and 80 steps for boom and stick, the bucket needs about 70 more to get from 20 to 90,
  // so the crossing comes near step 180 of the 200.
  Steps(200);
  EXPECT_EQ(ex->held(), nullptr);
  EXPECT_NE(load->GetComponent<Rigidbody>(), nullptr);
}

}  // namespace
