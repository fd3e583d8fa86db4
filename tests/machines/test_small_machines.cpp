// The pallet jack's lifter, the road-roller patch and the wheel mover in tiny headless
// worlds, one fixed step of 0.02 s per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/machines/PalletJack.h"
#include "game/machines/RoadRoller.h"
#include "game/machines/WheelMover.h"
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

// SetUp is also called by hand at the top of each table row, so every row starts in a fresh scene.
// Pointers from the row before must not be used after that; Build or the loop body sets them
// again.
struct World : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    // Without gravity, any change of height in these tests comes from the machine under test.
    Physics::SetGravity({0, 0, 0});
    Log::SetEchoToStderr(false);
    SceneManager::CreateScene("Test");
  }
  void TearDown() override { Engine::Reset(); }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(kStep);
  }
  // Callers note Log::History().size() before the action and pass it as from, so older lines are
  // not counted. The match is on the start of the text only.
  static std::vector<std::string> LogSince(size_t from, const std::string& prefix) {
    std::vector<std::string> out;
    for (size_t i = from; i < Log::History().size(); ++i)
      if (Log::History()[i].text.starts_with(prefix)) out.push_back(Log::History()[i].text);
    return out;
  }
};

// ---------------------------------------------------------------- pallet jack

struct PalletJackTest : World {
  PalletJack* jack = nullptr;
  Transform* lifter = nullptr;

  // The jack stands at height 0.5, so the lifter's world height is its local y + 0.5.
  void Build(float lifterY) {
    GameObject* root = GameObject::Create("Jack");
    root->transform().SetPosition({0, 0.5f, 0});
    GameObject* forks = GameObject::Create("Forks");
    forks->transform().SetParent(&root->transform(), false);
    forks->transform().SetLocalPosition({0, lifterY, 0});
    lifter = &forks->transform();
    jack = root->AddComponent<PalletJack>();
    jack->lifter = lifter;
    jack->minHand = 0;
    jack->maxHand = 1.5f;
  }
};

TEST_F(PalletJackTest, OneStepOfButtonsAndAxis) {
  // One step moves the lifter 2 * 0.02 = 0.04.
  const float move = 2 * kStep;  // moveSpeed 2
  struct Row {
    const char* name;
    float y;  // lifter's local y before the step
    bool up, down;
    float axis;
    float after;    // local y after the step
    int stateHand;  // what the jack read
    int logLines;   // "Lifter y: " lines written in the step
  };
  // The buttons and the axis have separate limits: the buttons stop at local heights 2.2 and -0.2,
  // the axis at maxHand 1.5 and minHand 0. Only the buttons write log lines. With both buttons
  // held at 1, the lifter goes up 0.04 and down 0.04, which leaves it at 1 with two lines. With
  // the up button and the axis together it reaches 1.08 with one line.
  const Row rows[] = {
      {"up at the top ignores the axis, even downwards", 2.2f, true, false, -1, 2.2f, -1, 1},
      {"down at the bottom ignores the axis, even upwards", -0.2f, false, true, 1, -0.2f, 1, 1},
      {"up at the top ends the step before the down line", 2.3f, true, true, 0, 2.3f, 0, 1},
      {"up and down held together cancel", 1, true, true, 0, 1, 0, 2},
      {"up below the top moves", 2.19f, true, false, 0, 2.19f + move, 0, 1},
      {"down above the bottom moves past minHand", 0, false, true, 0, -move, 0, 1},
      {"axis 0.8 moves nothing", 1, false, false, 0.8f, 1, 0, 0},
      {"axis -0.8 moves nothing", 1, false, false, -0.8f, 1, 0, 0},
      {"axis +1 moves up", 1, false, false, 1, 1 + move, 1, 0},
      {"axis -1 moves down", 1, false, false, -1, 1 - move, -1, 0},
      {"axis +1 at maxHand stays", 1.5f, false, false, 1, 1.5f, 1, 0},
      {"axis -1 at minHand stays", 0, false, false, -1, 0, -1, 0},
      {"button and axis add up", 1, true, false, 1, 1 + 2 * move, 1, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Build(r.y);
    Steps(1);  // Start
    // Sets the height again so that the measured step starts exactly at the row's value, whatever
    // the first step did.
    lifter->SetLocalPosition({0, r.y, 0});
    if (r.up) jack->UpPointerDown();
    if (r.down) jack->DownPointerDown();
    Input::SetAxis("PalletHand", r.axis);
    // Read after the first step and the button calls, so only lines from the measured step count.
    const size_t from = Log::History().size();
    Steps(1);
    EXPECT_NEAR(lifter->localPosition().y, r.after, 1e-5);
    EXPECT_EQ(jack->StateHand, r.stateHand);
    EXPECT_EQ(LogSince(from, "Lifter y: ").size(), static_cast<size_t>(r.logLines));
  }
}

TEST_F(PalletJackTest, LogsTheWorldHeightAndStopsWhenTheButtonIsLetGo) {
  // 2.5 is above the buttons' upper limit, so the lifter does not move but its height is still
  // logged: 2.5 local + 0.5 for the jack gives "3", without decimals.
  Build(2.5f);
  Steps(1);
  jack->UpPointerDown();
  size_t from = Log::History().size();
  Steps(1);
  EXPECT_EQ(LogSince(from, "Lifter y: "), std::vector<std::string>{"Lifter y: 3"});

  // Starting from 1, ten steps down at 0.04 each end at 0.6. The five steps after the release must
  // leave it there and log nothing.
  lifter->SetLocalPosition({0, 1, 0});
  jack->UpPointerUp();
  jack->DownPointerDown();
  Steps(10);
  EXPECT_NEAR(lifter->localPosition().y, 1 - 10 * 2 * kStep, 1e-5);
  jack->DownPointerUp();
  from = Log::History().size();
  Steps(5);
  EXPECT_NEAR(lifter->localPosition().y, 1 - 10 * 2 * kStep, 1e-5);
  EXPECT_TRUE(LogSince(from, "Lifter y: ").empty());
}

TEST_F(PalletJackTest, MovesAlongTheLiftersOwnAxis) {
  // A lifter tipped back 90 degrees about x rises along its own up, which is world z.
  Build(1);
  lifter->SetLocalEulerAngles({-90, 0, 0});
  // Read before the first step, so that step, taken before this test sets the axis, must not move
  // the lifter either.
  const Vector3 before = lifter->position();
  Steps(1);
  Input::SetAxis("PalletHand", 1);
  Steps(1);
  const Vector3 moved = lifter->position() - before;
  // The length and the part along up() are both 0.04, so the whole move lies along the lifter's
  // own axis with nothing sideways.
  EXPECT_NEAR(glm::length(moved), 2 * kStep, 1e-5);
  EXPECT_NEAR(glm::dot(moved, lifter->up()), 2 * kStep, 1e-5);
}

// The button and the axis are both active here, so each of the five steps has a reason to reach
// for the lifter. Exactly one message may appear, not one per step.
TEST_F(PalletJackTest, WithoutALifterItLogsOnceAndStaysIdle) {
  GameObject* root = GameObject::Create("Jack");
  jack = root->AddComponent<PalletJack>();
  jack->UpPointerDown();
  Input::SetAxis("PalletHand", 1);
  const size_t from = Log::History().size();
  Steps(5);
  EXPECT_EQ(LogSince(from, "/Jack PalletJack.lifter").size(), 1u);
  EXPECT_TRUE(LogSince(from, "Lifter y: ").empty());
}

// ---------------------------------------------------------------- road roller

struct RoadRollerTest : World {
  RoadRoller* patch = nullptr;
  GameObject* roller = nullptr;
  // Counts Done events through the listener added in Build. SetUp does not clear it, so the table
  // test sets it to 0 for each row.
  int done = 0;

  void Build(float patchY, float end, const char* rollerTag) {
    GameObject* p = GameObject::Create("Patch");
    p->transform().SetPosition({0, patchY, 0});
    auto* trigger = p->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {2, 1, 2};
    patch = p->AddComponent<RoadRoller>();
    patch->end = end;
    patch->Done.AddListener([this] { ++done; });

    roller = GameObject::Create("Roller");
    roller->tag = rollerTag;
    // The trigger covers z from -1 to 1 and the roller here -10.5 to -9.5, so they start well
    // apart and the first overlap comes from Pass.
    roller->transform().SetPosition({0, 0, -10});
    roller->AddComponent<Rigidbody>()->isKinematic = true;
    roller->AddComponent<BoxCollider>()->size = {1, 1, 1};
  }
  // Jumps the roller onto the patch and runs one step so that physics can report the overlap. Call
  // Leave before the next Pass, or the roller never exits and there is no new entry.
  void Pass() {
    roller->transform().SetPosition({0, 0, 0});
    Steps(1);
  }
  void Leave() {
    roller->transform().SetPosition({0, 0, -10});
    Steps(1);
  }
};

TEST_F(RoadRollerTest, PassesOfTheRoller) {
  struct Row {
    const char* name;
    const char* tag;
    float patchY, end;
    int passes;
    int done;       // Done fired
    float settled;  // patch height 1.2 s after the first pass
  };
  // A patch already at its end height does not fire at all, and a second pass over a finished one
  // does not fire again.
  const Row rows[] = {
      {"wrong tag", "Untagged", 0.1f, 0, 1, 0, 0.1f},
      {"first pass", "Player", 0.1f, 0, 1, 1, 0},
      {"second pass", "Player", 0.1f, 0, 2, 1, 0},
      {"already at end", "Player", 0.1f, 0.1f, 2, 0, 0.1f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    done = 0;
    Build(r.patchY, r.end, r.tag);
    Steps(2);
    for (int i = 0; i < r.passes; ++i) {
      Pass();
      Leave();
    }
    EXPECT_EQ(done, r.done);
    EXPECT_EQ(patch->isDone(), r.done > 0);
    // 60 steps are 1.2 s, longer than the one second the patch takes to settle.
    Steps(60);
    EXPECT_NEAR(patch->transform().position().y, r.settled, 1e-5);
  }
}

TEST_F(RoadRollerTest, FiresAtOnceAndSettlesOverOneSecond) {
  Build(0.1f, -0.05f, "Player");
  Steps(2);
  Pass();
  EXPECT_EQ(done, 1);  // in the step of the entry, not after the move
  const float y0 = patch->transform().position().y;
  // The whole way is 0.15, from 0.1 down to -0.05. Being above 0.05 after the entry step shows
  // that the patch did not jump to its end.
  EXPECT_GT(y0, -0.05f + 0.1f);
  Steps(25);  // half-way: still moving
  const float half = patch->transform().position().y;
  EXPECT_LT(half, y0);
  EXPECT_GT(half, -0.05f + 1e-3f);
  // With the entry step and the 25 before, this makes 56 steps or 1.12 s, just past the end of the
  // move.
  Steps(30);
  EXPECT_NEAR(patch->transform().position().y, -0.05f, 1e-5);
}

TEST_F(RoadRollerTest, APatchAtItsEndStaysReady) {
  Build(0.1f, 0.1f, "Player");
  Steps(2);
  Pass();
  // Takes the roller off again so that the next Pass is a fresh entry.
  Leave();
  EXPECT_EQ(done, 0);
  patch->end = 0;  // the level lowers the target: the next pass counts
  Pass();
  EXPECT_EQ(done, 1);
}

// ---------------------------------------------------------------- wheel mover

bool SameRotation(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
  // half the angle between them, so this limit allows about 0.16 degrees.
  return std::abs(glm::dot(a, b)) > 1 - 1e-6f;
}

TEST_F(World, WheelMoverTurnsPerFrameAboutXThenZ) {
  struct Row {
    const char* name;
    bool x, y, z;
    float direction;
    float frameTime;
  };
  const Row rows[] = {
      {"X and Z", true, false, true, 1, kStep},
      {"X and Z at another frame time", true, false, true, 1, 0.05f},
      {"Y reversed", false, true, false, -1, kStep},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    GameObject* go = GameObject::Create("Wheel");
    // The starting turn about y separates the wheel's own x and z axes from the world's, so
    // turning about the wrong ones would fail.
    go->transform().SetRotation(AngleAxis(30, {0, 1, 0}));
    auto* wheel = go->AddComponent<WheelMover>();
    wheel->X = r.x;
    wheel->Y = r.y;
    wheel->Z = r.z;
    wheel->direction = r.direction;
    // The step is 10 degrees per frame whatever the frame time, which the 0.05 s row checks;
    // direction -1 gives -10.
    const float a = 10 * r.direction;
    Quaternion perFrame(1, 0, 0, 0);  // own axes, in the order x, y, z
    if (r.x) perFrame = perFrame * AngleAxis(a, {1, 0, 0});
    if (r.y) perFrame = perFrame * AngleAxis(a, {0, 1, 0});
    if (r.z) perFrame = perFrame * AngleAxis(a, {0, 0, 1});
    Quaternion expected = AngleAxis(30, {0, 1, 0});
    for (int frame = 1; frame <= 3; ++frame) {
      Engine::Get().RunFrame(r.frameTime);
      // Multiplying on the right applies the turn about the wheel's own axes. Checking after each
      // of three frames also catches an error that builds up.
      expected = expected * perFrame;
      EXPECT_TRUE(SameRotation(go->transform().rotation(), expected)) << "frame " << frame;
    }
  }
}

}  // namespace
