// The mobile crane in a tiny headless world: four parts and a rope driven by script
// axes, one fixed step per frame.
#include <gtest/gtest.h>

#include <string>

#include "game/machines/MobileCrane.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRope.h"

using namespace ws;

namespace {

// Each test holds scripted axes, runs a number of fixed frames and compares the parts' transforms
// and the rope's extension with values worked out by hand. The fixture nests body, boom, both arm
// sections and a rope head, so a turn of one part carries those below it, and hands them to the
// crane. Axes stay held until they are set again, so a test must zero an axis before it checks for
// rest. Table-driven tests call SetUp for each row, which gives every case a new world and
// reassigns the fixture's pointers.
constexpr float kStep = 0.02f;

struct MobileCraneTest : ::testing::Test {
  MobileCrane* crane = nullptr;
  Transform *body = nullptr, *boom = nullptr, *arm2 = nullptr, *arm3 = nullptr;
  PhysicsRope* rope = nullptr;

  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    SceneManager::CreateScene("Test");
    GameObject* root = GameObject::Create("Crane");
    body = &Child(root->transform(), "Body");
    boom = &Child(*body, "Boom");
    arm2 = &Child(*boom, "Arm2");
    arm3 = &Child(*arm2, "Arm3");
    Transform& head = Child(*arm3, "Head");
    rope = head.gameObject().AddComponent<PhysicsRope>();
    // The demand is clamped to 0..extensibleLength, so 4 m is the ceiling that the clamping test
    // runs into.
    rope->length = 1;
    rope->extensibleLength = 4;

    crane = root->AddComponent<MobileCrane>();
    crane->body = body;
    crane->lBow = boom;
    crane->arm2 = arm2;
    crane->arm3 = arm3;
    // Wide starting limits; the angle test narrows just the one its input runs against.
    crane->minBody = -90;
    crane->maxBody = 90;
    crane->minLBow = -60;
    crane->maxLBow = 10;
    crane->bodycontroll = "MCBody";
    crane->LBowRotation = "MCBoom";
    crane->ropecontroll = "MCRope";
    crane->ArmEx = "MCArm";
    crane->Rope = rope;
    // Paying out runs at 2 m/s, or 0.04 m a step. Hauling in runs at the difference of the two
    // speeds, 2 - 1 = 1 m/s, or 0.02 m a step.
    crane->RopeExtensionSpeed = 2;
    crane->RopeShortenSpeed = 1;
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
};

TEST_F(MobileCraneTest, FirstStepHaulsTheRopeInAndZeroInputKeepsEveryPartStill) {
  // The crane's own demand starts at 0 and overwrites this value in the first step, even with no
  // input.
  rope->extension = 3;  // as built in the scene
  body->SetLocalEulerAngles({0, 20, 0});
  boom->SetLocalEulerAngles({-30, 0, 0});
  arm2->SetLocalPosition({0, 0, 0.5f});
  arm3->SetLocalPosition({0, 0, 0.25f});
  // Taken before the first step, so a part that jumps when the crane starts is caught as well.
  const Vector3 b = body->localEulerAngles(), l = boom->localEulerAngles();
  Steps(1);
  EXPECT_FLOAT_EQ(rope->currentExtension(), 0);

  Input::SetAxis("MCRope", 1);
  Steps(50);
  Input::SetAxis("MCRope", 0);
  const float demanded = crane->ropeExtension();
  EXPECT_NEAR(demanded, 50 * kStep * 2, 1e-4);
  // The crane writes its demand to the rope even at zero input, so a change made from outside does
  // not last.
  rope->extension = 0.5f;  // the load pulled it, or a level moved it
  Steps(10);
  EXPECT_FLOAT_EQ(rope->currentExtension(), demanded);
  EXPECT_FLOAT_EQ(crane->ropeExtension(), demanded);
  // Exact comparison on purpose: with zero input the angles may not even drift by rounding.
  EXPECT_EQ(body->localEulerAngles(), b);
  EXPECT_EQ(boom->localEulerAngles(), l);
  EXPECT_EQ(arm2->localPosition(), Vector3(0, 0, 0.5f));
  EXPECT_EQ(arm3->localPosition(), Vector3(0, 0, 0.25f));
}

TEST_F(MobileCraneTest, RopeMovesOnlyAtFullDeflectionAndHaulsInAtTheSpeedDifference) {
  struct Row {
    const char* name;
    float input;
    float shortenSpeed;
    float stateRope;  // what the crane read
    float after;      // extension after 10 steps from 2 m
  };
  const Row rows[] = {
      {"full pay-out", 1, 1, 1, 2 + 10 * kStep * 2},
      {"almost full pay-out", 0.99f, 1, 0, 2},
      {"almost full haul-in", -0.99f, 1, 0, 2},
      {"full haul-in at 2 - 1 m/s", -1, 1, -1, 2 - 10 * kStep * 1},
      {"haul-in with equal speeds", -1, 2, -1, 2},
      {"haul-in faster than pay-out", -1, -1, -1, 2 - 10 * kStep * 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    // Has to follow SetUp, which puts the speed back to 1.
    crane->RopeShortenSpeed = r.shortenSpeed;
    Input::SetAxis("MCRope", 1);
    // Starting from 2 m leaves room both ways: the rows end between 1.4 and 2.4 m, clear of the
    // clamp at 0 and 4.
    Steps(50);  // demand 2 m
    Input::SetAxis("MCRope", r.input);
    Steps(10);
    EXPECT_FLOAT_EQ(crane->StateRope, r.stateRope);
    EXPECT_NEAR(rope->currentExtension(), r.after, 1e-4);
  }
}

TEST_F(MobileCraneTest, DemandIsClampedToTheRopeRangeBeforeTheRopeMoves) {
  struct Row {
    const char* name;
    float first;   // held for 150 steps (3 s at 2 m/s would demand 6 m)
    float second;  // then one step
    float after;
  };
  const Row rows[] = {
      // A demand of 6 m would still read 6 - 0.04 after one step of hauling in.
      {"beyond the extensible length", 1, -1, 4 - kStep * 1},
      // A demand of -3 m would still be below 0 after one step of paying out.
      {"below zero", -1, 1, kStep * 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Input::SetAxis("MCRope", r.first);
    Steps(150);
    EXPECT_FLOAT_EQ(crane->ropeExtension(), r.first > 0 ? 4 : 0);
    Input::SetAxis("MCRope", r.second);
    // A single step back shows whether excess demand piled up: the rope must answer at once, with
    // 3.98 m from the top and 0.04 m from the bottom.
    Steps(1);
    EXPECT_NEAR(rope->currentExtension(), r.after, 1e-5);
  }
}

TEST_F(MobileCraneTest, AngleLimitsAreTestedBeforeEachIncrement) {
  struct Row {
    const char* name;
    bool boomPart;  // luffing instead of slewing
    float start;    // Euler degrees as set in the scene
    float input;
    float limit;   // the one limit the input runs against
    // The limit is checked before the increment, so a part may end past it by less than one step:
    // up to 0.4 degrees at full input, 0.2 at half.
    float lo, hi;  // where the signed angle ends
  };
  const Row rows[] = {
      {"slew up to maxBody 30", false, 0, 1, 30, 30, 30.4f},
      {"slew at half input", false, 0, 0.5f, 30, 30, 30.2f},
      {"slew down to minBody -30", false, 0, -1, -30, -30.4f, -30},
      {"luff up to maxLBow 10", true, 0, 1, 10, 10, 10.4f},
      {"luff down to minLBow -45", true, 0, -1, -45, -45.4f, -45},
      {"350 counts as -10: below a limit of 0", false, 350, 1, 0, 0, 0.4f},
      {"350 counts as -10: at a limit of -10", false, 350, -1, -10, -10.001f, -9.999f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The reset must also release the axis held by the previous row, or the other part would turn
    // and fail the last check.
    SetUp();
    Transform& part = r.boomPart ? *boom : *body;
    part.SetLocalEulerAngles(r.boomPart ? Vector3(r.start, 0, 0) : Vector3(0, r.start, 0));
    (r.input > 0 ? (r.boomPart ? crane->maxLBow : crane->maxBody)
                 : (r.boomPart ? crane->minLBow : crane->minBody)) = r.limit;
    Input::SetAxis(r.boomPart ? "MCBoom" : "MCBody", r.input);
    // Enough for the slowest row: 30 degrees at 0.2 a step takes 150 steps, and the rest show that
    // the part stays put.
    Steps(400);
    const Vector3 e = part.localEulerAngles();
    // Folds the angle back to the signed range of the limits, so 330 compares as -30.
    const float angle = MobileCrane::Signed(r.boomPart ? e.x : e.y);
    EXPECT_GE(angle, r.lo);
    EXPECT_LT(angle, r.hi);
    // The other part did not move.
    const Vector3 other = (r.boomPart ? *body : *boom).localEulerAngles();
    EXPECT_NEAR(other.x + other.y + other.z, 0, 1e-4);
  }
}

// 180 itself stays positive; anything above it loses a full turn, so 350 gives -10.
TEST_F(MobileCraneTest, SignedAngleTurnsAnglesAbove180Negative) {
  const float in[] = {0, 10, 180, 180.5f, 350, 359.9f};
  const float out[] = {0, 10, 180, -179.5f, -10, -0.1f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(MobileCrane::Signed(in[i]), out[i], 1e-4) << in[i];
}

TEST_F(MobileCraneTest, TelescopeRetractsArm2FirstAndExtendsArm3FirstOneSectionPerStep) {
  struct Row {
    const char* name;
    float arm2z, arm3z;
    float input;
    const char* moves;  // per step: '2', '3', '-' (none), 'B' (both)
  };
  // Bounds 0 (lower, maxArmEx) and 1 (upper, minArmEx), 0.25 per step.
  const Row rows[] = {
      {"in from fully out", 1, 1, -1, "22223333--"},
      {"out from fully in", 0, 0, 1, "33332222--"},
      {"in with arm2 at its bound", 0, 1, -1, "3333--"},
      {"in with both at their bound", 0, 0, -1, "---"},
      {"out with both at their bound", 1, 1, 1, "---"},
      {"in at half input", 0.5f, 0, -0.5f, "2222--"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    crane->maxArmEx = 0;
    crane->minArmEx = 1;
    // Applied per step, not per second, and scaled by the input: at -0.5 a section moves 0.125, so
    // 0.5 takes four steps. These fractions are exact in binary, so sections land right on their
    // bounds.
    crane->armspeed = {0, 0, 0.25f};
    arm2->SetLocalPosition({0, 0, r.arm2z});
    arm3->SetLocalPosition({0, 0, r.arm3z});
    Input::SetAxis("MCArm", r.input);
    std::string moves;
    // The expected string also sets the number of steps; its trailing dashes prove that nothing
    // moves once both sections are at their bounds.
    for (size_t i = 0; i < std::string(r.moves).size(); ++i) {
      const float a2 = arm2->localPosition().z, a3 = arm3->localPosition().z;
      Steps(1);
      const bool m2 = arm2->localPosition().z != a2, m3 = arm3->localPosition().z != a3;
      // No row expects 'B', so two sections moving in the same step fail the comparison.
      moves += m2 && m3 ? 'B' : m2 ? '2' : m3 ? '3' : '-';
    }
    EXPECT_EQ(moves, r.moves);
  }
}

TEST_F(MobileCraneTest, ProjectorFollowsItsPointAsTheBoomTurns) {
  Transform& point = Child(*arm3, "Point");
  // Set 5 m out from the slewing axis, so a small turn shifts the point clearly sideways.
  point.SetLocalPosition({0, 0, 5});
  GameObject* shadow = GameObject::Create("Projector");
  crane->position = &point;
  crane->projector = &shadow->transform();
  Input::SetAxis("MCBody", 1);
  Steps(20);
  // The projector is placed first thing in a step, before the parts move.
  Input::SetAxis("MCBody", 0);
  // While the body turns, the projector lags one step behind. This step, with the body at rest,
  // lets it catch up.
  Steps(1);
  const Vector3 p = point.position();
  // Without this check the test would also pass if nothing had moved.
  EXPECT_GT(p.x, 0.1f);  // the body turned the point away from +z
  EXPECT_NEAR(glm::distance(shadow->transform().position(), p), 0, 1e-4);
}

}  // namespace
