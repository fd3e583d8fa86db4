// The trigger-to-event helper: its outcome per setting (one table), the collider
// lock-out and its restart, and the three contact phases through real physics.
#include "game/chores/helpers/OnTriggerAndCollision.h"
#include "tests/helpers/HelpersWorld.h"

using namespace helperstest;

namespace {
using OnTriggerAndCollisionTest = HelpersWorld;

// The pointers are borrowed from the GameObject that MakeZone builds. The listeners added in the
// tests capture the local Zone by reference to count fired, so it has to stay in scope while
// frames run with its trigger.
struct Zone {
  OnTriggerAndCollision* trigger;
  BoxCollider* collider;
  int fired = 0;
};

Zone MakeZone(Vector3 at = {0, 0, 0}) {
  GameObject* go = HelpersWorld::Trigger("Zone", at);
  Zone z{go->AddComponent<OnTriggerAndCollision>(), go->GetComponent<BoxCollider>()};
  return z;
}
}  // namespace

TEST_F(OnTriggerAndCollisionTest, OutcomePerSetting) {
  struct Row {
    const char* name;
    bool useTag, hide, usefade, disable, tagged;
    int events;
    bool hidden, lockedOut;
  };
  const Row rows[] = {
      {"no tag filter: once", false, false, false, true, false, 1, false, false},
      {"no tag filter, tagged other: once", false, false, true, true, true, 1, false, false},
      {"no filter, hide, tagged: hidden, twice", false, true, false, true, true, 2, true, false},
      {"no filter, hide, fade, tagged: hidden, twice", false, true, true, true, true, 2, true,
       false},
      {"no filter, hide, untagged: once", false, true, false, true, false, 1, false, false},
      {"filter, hide, tagged: hidden, once", true, true, false, true, true, 1, true, false},
      {"filter, hide, fade, tagged: hidden, once", true, true, true, true, true, 1, true, false},
      {"filter, tagged: once, locked out", true, false, false, true, true, 1, false, true},
      {"filter, tagged, no lock-out asked: once", true, false, false, false, true, 1, false, false},
      {"filter, fade, tagged: nothing", true, false, true, true, true, 0, false, false},
      {"filter, untagged: nothing", true, false, false, true, false, 0, false, false},
      {"filter, hide, untagged: nothing", true, true, false, true, false, 0, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // gtest calls SetUp once before the test body, so the loop calls it again for each row before
    // building that row's objects.
    SetUp();
    Zone z = MakeZone();
    z.trigger->useTag = r.useTag;
    z.trigger->hide_otherobect = r.hide;
    z.trigger->usefade = r.usefade;
    z.trigger->disble_collider = r.disable;
    z.trigger->otherTag = "Worker";
    z.trigger->On_Trigger.AddListener([&] { ++z.fired; });
    // The other body stands 20 units off, where physics reports no contact (the phase test below
    // expects 0 events at this distance). The events counted in a row therefore come from the
    // direct OnTrigger call alone.
    GameObject* other = Body("Other", {20, 0, 0}, r.tagged ? "Worker" : "Untagged");
    Frames(1);

    z.trigger->OnTrigger(other->GetComponent<BoxCollider>());
    // One call can fire more than once: hiding a tagged object without the tag filter runs the
    // listener twice, while the same row with the filter runs it once.
    EXPECT_EQ(z.fired, r.events);
    EXPECT_EQ(other->activeSelf(), !r.hidden);
    EXPECT_EQ(z.collider->enabled(), !r.lockedOut);
    EXPECT_EQ(z.trigger->IsInvoking("EnableCollider"), r.lockedOut);
    // Just over the one-second lock-out. In the rows without a lock-out the collider was on
    // throughout and must still be.
    Run(1.02f);
    EXPECT_TRUE(z.collider->enabled());
  }
}

TEST_F(OnTriggerAndCollisionTest, SecondFireDuringTheLockOutRestartsTheSecond) {
  Zone z = MakeZone();
  // otherTag, disble_collider and the worker's tag keep their defaults here. The test needs them
  // to match and to ask for the lock-out, or the count of 2 and the disabled collider would not
  // come about.
  z.trigger->useTag = true;
  z.trigger->On_Trigger.AddListener([&] { ++z.fired; });
  GameObject* worker = Body("Worker", {20, 0, 0});
  Collider* c = worker->GetComponent<BoxCollider>();
  Frames(1);
  z.trigger->OnTrigger(c);
  Run(0.6f);
  z.trigger->OnTrigger(c);  // a level event while the collider is off
  EXPECT_EQ(z.fired, 2);
  Run(0.9f);  // 1.5 s after the first fire: would be on again without the restart
  EXPECT_FALSE(z.collider->enabled());
  // Now 0.9 + 0.12 = 1.02 s after the second fire, so the restarted second has run out.
  Run(0.12f);
  EXPECT_TRUE(z.collider->enabled());
}

TEST_F(OnTriggerAndCollisionTest, ContactPhasesThroughPhysics) {
  struct Row {
    const char* name;
    CaseTrigger phase;
    bool useTag;
    int whileInside;  // events during 10 steps inside (the entering step included)
    int afterLeaving;
  };
  const Row rows[] = {
      {"enter", CaseTrigger::OnTriggerEnter, false, 1, 0},
      {"stay: every step after the entering one", CaseTrigger::OnTriggerStay, false, 9, 0},
      {"exit", CaseTrigger::OnTriggerExit, false, 0, 1},
      // The locked-out collider comes back on inside the worker: it enters again.
      {"enter with the lock-out", CaseTrigger::OnTriggerEnter, true, 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Zone z = MakeZone();
    z.trigger->onTrigger = r.phase;
    z.trigger->useTag = r.useTag;
    z.trigger->On_Trigger.AddListener([&] { ++z.fired; });
    GameObject* worker = Body("Worker", {20, 0, 0});
    // Two frames outside first, so that the move to x = 0.5 is a real entry and not a contact that
    // was there from the start.
    Frames(2);
    EXPECT_EQ(z.fired, 0);
    worker->transform().SetPosition({0.5f, 0, 0});
    Frames(10);
    EXPECT_EQ(z.fired, r.whileInside);
    worker->transform().SetPosition({20, 0, 0});
    Frames(3);
    // fired is not reset between the phases, so the expected value is the sum: the exit row goes
    // from 0 to 1, the stay row remains at 9.
    EXPECT_EQ(z.fired, r.whileInside + r.afterLeaving);
  }

  // A worker that stays in a locked-out zone is reported again once a second.
  SetUp();
  Zone z = MakeZone();
  z.trigger->useTag = true;
  z.trigger->On_Trigger.AddListener([&] { ++z.fired; });
  Body("Worker", {0.5f, 0, 0});
  // The run ends about half a second after the third event and before a fourth, so a few frames of
  // drift do not change the count.
  Run(2.5f);
  EXPECT_EQ(z.fired, 3);  // at about 0, 1 and 2 s
}
