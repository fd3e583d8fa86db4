// The hook's pick-up and release in a tiny headless world without gravity: a
// kinematic hook with a trigger, loads placed inside it, one fixed step per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/machines/AttachOnCollision.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/WorldMarker.h"

using namespace ws;

namespace {

// Runs AttachOnCollision through whole engine frames instead of calling its handlers: a test
// builds hook, loads and targets, advances fixed steps of 0.02 s and reads back parent, tag, body
// and colliders. Hook, Load and Target build the parts, while Steps and Seconds let triggers,
// tweens and timers do their work. The engine, the physics settings and the Picked flag are shared
// by the tests, so SetUp resets them, and tests that walk a table call it again for each row.
// Objects are configured before the first step, because the hook can start and take a load within
// it.
constexpr float kStep = 0.02f;

struct AttachTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    Physics::SetGravity({0, 0, 0});
    Log::SetEchoToStderr(false);
    SceneManager::CreateScene("Test");
    // Static, so a row that ended with a load held leaves it true. Clearing it here makes the
    // starting state independent of what the hook does in its own Start.
    AttachOnCollision::Picked = false;
  }
  void TearDown() override { Engine::Reset(); }

  // The trigger reaches 1 unit from the hook on each axis, and a load's box adds 0.25, so a load
  // touches it with its centre up to 1.25 away on an axis.
  static AttachOnCollision* Hook(const char* name, Vector3 at, bool body = true) {
    GameObject* go = GameObject::Create(name);
    // Differs from the layer 0 of a fresh load, so a test can tell whether a load took over the
    // hook's layer.
    go->layer = 9;
    go->transform().SetPosition(at);
    if (body) {
      auto* rb = go->AddComponent<Rigidbody>();
      rb->isKinematic = true;
    }
    auto* trigger = go->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {2, 2, 2};
    auto* hook = go->AddComponent<AttachOnCollision>();
    hook->tagToAttach = "Load";
    // A held load no longer carries the tag the hook looks for, which keeps it from being picked
    // again until the tag is restored.
    hook->newtag = "Held";
    return hook;
  }
  // A load with a solid box; mass <= 0: no body of its own.
  static GameObject* Load(const char* name, Vector3 at, float mass = 0, const char* tag = "Load") {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    if (mass > 0) go->AddComponent<Rigidbody>()->mass = mass;
    return go;
  }
  static Transform& Target(const char* name, Vector3 at, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    // With a parent, `at` is in the parent's space: {1, 1.5, -2} under an unturned truck at {6, 0,
    // 2} stands at {7, 1.5, 0} in the world.
    if (parent) go->transform().SetParent(&parent->transform(), false);
    go->transform().SetLocalPosition(at);
    return go->transform();
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(kStep);
  }
  // Adding 0.5 rounds to the nearest step. The float quotient 0.3 / 0.02 may fall just under 15,
  // and plain truncation would then run 14 steps.
  static void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }
  // The hook leaves and comes back: whatever stands inside its trigger enters again.
  static void ReEnter(AttachOnCollision& hook) {
    // Moving away and back needs a step at each place, or physics would see no exit and so no new
    // entry. The call uses 0.04 s, which counts in tests that time a release.
    const Vector3 at = hook.transform().position();
    hook.transform().SetPosition(at + Vector3(0, 50, 0));
    Steps(1);
    hook.transform().SetPosition(at);
    Steps(1);
  }
};

// The two rows set each option once on and once off, so a pick-up that ignores an option fails in
// one of them.
TEST_F(AttachTest, PickUpTakesTheLoadIntoTheGrip) {
  struct Row {
    const char* name;
    bool useChild, useRot, triggers, changeLayer;
  };
  const Row rows[] = {
      {"under the hook, colliders as triggers, hook's layer", false, false, true, true},
      {"under the grip, turned, solid, own layer", true, true, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The framework runs SetUp once per test, not per row. Without this call the second row would
    // share the world with the first row's hook and load.
    SetUp();
    AttachOnCollision* hook = Hook("Hook", {0, 5, 0});
    GameObject* grip = GameObject::Create("Grip");
    grip->transform().SetParent(&hook->transform(), false);
    grip->transform().SetLocalPosition({0, -0.5f, 0});
    hook->use_child = r.useChild;
    // Assigned in both rows, so the first one shows that use_child decides the parent and not the
    // mere presence of a child.
    hook->child = &grip->transform();
    hook->use_rot = r.useRot;
    hook->rot = {0, 90, 0};
    hook->disbale_colliders = r.triggers;
    hook->change_layer = r.changeLayer;
    // Off the hook's centre, so reaching local zero later needs a real glide. The mass of 40
    // cannot be mistaken for the default of 100 that a release falls back to.
    GameObject* load = Load("Pipes", {0.4f, 4.8f, 0.3f}, 40);
    load->AddComponent<WorldMarker>();
    Transform& target = Target("Truck", {10, 0, 0});
    // Hidden at first while the load's marker shows, so the pick-up has to swap the two.
    target.gameObject().AddComponent<WorldMarker>()->Hide();
    hook->positions = {&target};
    hook->use_position_pointing = true;
    // What the level sees when onAttach fires: nothing changed yet.
    std::string seen;
    hook->onAttach.AddListener([&] {
      seen = load->tag + (AttachOnCollision::Picked ? " picked" : " free") +
             (load->GetComponent<Rigidbody>() ? " body" : " none");
    });

    Steps(1);
    EXPECT_EQ(seen, "Load free body");
    EXPECT_TRUE(AttachOnCollision::Picked);
    EXPECT_EQ(hook->picked.get(), load);
    EXPECT_EQ(load->transform().parent(), r.useChild ? &grip->transform() : &hook->transform());
    EXPECT_EQ(load->tag, "Held");
    EXPECT_EQ(load->layer, r.changeLayer ? 9 : 0);
    EXPECT_EQ(load->GetComponent<Rigidbody>(), nullptr);
    // The load's body is gone by now, so the hook is the one that keeps its mass for the release.
    EXPECT_FLOAT_EQ(hook->mass, 40);
    EXPECT_EQ(load->GetComponent<BoxCollider>()->isTrigger, r.triggers);
    EXPECT_FALSE(load->GetComponent<WorldMarker>()->visible);
    EXPECT_TRUE(target.GetComponent<WorldMarker>()->visible);

    // 15 steps, enough for the glide into the grip to finish.
    Seconds(0.3f);
    // Local zero is the pivot of whichever parent the row chose, the hook or the grip, so one
    // check serves both rows.
    EXPECT_NEAR(glm::length(load->transform().localPosition()), 0, 1e-4);
    const Vector3 e = load->transform().localEulerAngles();
    EXPECT_NEAR(e.y, r.useRot ? 90 : 0, 1e-3);
    // Still held: the hook does not let go of it by itself.
    EXPECT_EQ(hook->picked.get(), load);
  }
}

TEST_F(AttachTest, PickUpsThatAreIgnored) {
  struct Row {
    const char* name;
    int loads;        // loads entering the first hook in the same step
    bool secondHook;  // a second hook touches the second load afterwards
    const char* tag;  // of the loads
    int picked;       // loads held in the end
  };
  const Row rows[] = {
      {"wrong tag", 1, false, "Brick", 0},
      {"two loads in one step", 2, false, "Load", 1},
      {"second hook while the first holds", 1, true, "Load", 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    AttachOnCollision* first = Hook("Hook", {0, 5, 0});
    // 20 units away, so the loads at x 0 and 0.2 cannot touch this trigger. Its own load is placed
    // right on it before the first step.
    AttachOnCollision* second = Hook("Hook2", {20, 5, 0});
    int attaches = 0;
    first->onAttach.AddListener([&] { ++attaches; });
    second->onAttach.AddListener([&] { ++attaches; });
    std::vector<GameObject*> loads;
    for (int i = 0; i < r.loads; ++i) loads.push_back(Load("L", {0.2f * i, 5, 0}, 0, r.tag));
    if (r.secondHook) loads.push_back(Load("Other", {20, 5, 0}, 0, r.tag));
    // More steps than one pick-up needs, so that a late second one would still show in the counts.
    Steps(3);
    int held = 0;
    // The comparison adds 1 for each load that carries the held tag.
    for (GameObject* l : loads) held += l->tag == "Held";
    EXPECT_EQ(held, r.picked);
    EXPECT_EQ(attaches, r.picked);
    EXPECT_FALSE(second->picked);
    if (r.picked) {
      // With two loads entering in one step, the one created first is taken.
      EXPECT_EQ(first->picked.get(), loads[0]);
    }
  }
}

TEST_F(AttachTest, ReleaseGivesTheBodyAtOnceWithTheRememberedMass) {
  struct Row {
    const char* name;
    bool hookBody, addRigidbody, addNew;
    float firstMass;   // the first load's body; 0: none
    float secondMass;  // picked after the first is released
    // The hook's remembered mass outlives a release: after a 40 kg load, a body-less one gets 40,
    // while a load of 100 kg brings its own 100. With nothing remembered the default is 100.
    float expected;    // mass of the second load's body after release; 0: no body
  };
  const Row rows[] = {
      {"a 40 kg load gets 40 back", true, true, false, 0, 40, 40},
      {"a body-less load gets the default", true, true, false, 0, 0, 100},
      {"a body-less load after a 40 kg load", true, true, false, 40, 0, 40},
      {"a 100 kg load after a 40 kg load", true, true, false, 40, 100, 100},
      {"hook without a body", false, true, false, 30, 40, 0},
      {"hook without a body, new body asked for", false, true, true, 30, 60, 60},
      {"no body asked for", true, false, false, 0, 40, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    AttachOnCollision* hook = Hook("Hook", {0, 5, 0}, r.hookBody);
    hook->add_rigidbody = r.addRigidbody;
    hook->addnew_rigidboy = r.addNew;
    hook->oldtag = false;  // a released load is not picked again
    Transform& away = Target("Away", {10, 0, 0});
    GameObject* first = Load("First", {0, 5, 0}, r.firstMass);
    Steps(1);
    ASSERT_EQ(hook->picked.get(), first);
    hook->Detach(&away);
    // Long enough for the first load to reach x = 10, outside the trigger, and for its tag timer
    // to run out before the second load comes.
    Seconds(1);
    // Created 45 units above the hook and stepped once there, so that moving it down is a clean
    // entry into the trigger.
    GameObject* second = Load("Second", {0, 50, 0}, r.secondMass);
    Steps(1);
    second->transform().SetPosition({0, 5, 0});
    Steps(1);
    ASSERT_EQ(hook->picked.get(), second);
    hook->Detach(&away);
    // At once, while the release motion has only begun.
    auto* rb = second->GetComponent<Rigidbody>();
    // No step has run since Detach, so a body found here was added within the call itself.
    if (r.expected > 0) {
      ASSERT_NE(rb, nullptr);
      EXPECT_FLOAT_EQ(rb->mass, r.expected);
      EXPECT_EQ(rb->interpolation, RigidbodyInterpolation::Interpolate);
    } else {
      EXPECT_EQ(rb, nullptr);
    }
    EXPECT_FALSE(AttachOnCollision::Picked);
    EXPECT_FALSE(hook->picked);
    // The hook lets go of the load but still remembers which one it held last.
    EXPECT_EQ(hook->lastobject.get(), second);
  }
}

TEST_F(AttachTest, ReleaseSlidesOverTheTargetThenTurnsAndScalesThenSetsDown) {
  AttachOnCollision* hook = Hook("Hook", {0, 5, 0});
  hook->add_rigidbody = false;  // no body: only the tweens place the load
  hook->remain_trigger = true;
  hook->disbale_colliders = false;
  GameObject* truck = GameObject::Create("Truck");
  truck->transform().SetPosition({6, 0, 2});
  Transform& bed = Target("Bed", {1, 1.5f, -2}, truck);
  bed.SetLocalEulerAngles({0, 30, 0});
  bed.SetLocalScale({1, 2, 1});
  GameObject* load = Load("Pallet", {0, 5, 0});
  load->AddComponent<BoxCollider>();  // a second collider keeps its held flag
  Steps(1);
  // Lets the pick-up glide run out, so that from here on only the release moves the load.
  Seconds(0.3f);
  int detaches = 0;
  Vector3 whenFired;
  hook->onDetach.AddListener([&] {
    ++detaches;
    whenFired = load->transform().position();
  });
  const Vector3 start = load->transform().position();
  hook->Detach(&bed);
  EXPECT_EQ(detaches, 1);
  // The event fires inside Detach, before the load has moved from the grip.
  EXPECT_NEAR(glm::distance(whenFired, start), 0, 1e-4);
  // The load goes under the target's parent and not under the target, so its local pose can be
  // compared directly with the bed's local values below.
  EXPECT_EQ(load->transform().parent(), &truck->transform());
  EXPECT_NEAR(glm::distance(load->transform().position(), start), 0, 1e-4);  // world pose kept
  auto colliders = load->GetComponents<BoxCollider>();
  // With remain_trigger on, the first collider is a trigger after the release. The second was
  // solid while held, as disbale_colliders is off, and stays solid.
  EXPECT_TRUE(colliders[0]->isTrigger);
  EXPECT_FALSE(colliders[1]->isTrigger);
  // The truck is unturned at height 0, so this is 5. It must hold until the last stage lowers the
  // load to 1.5.
  const float startY = load->transform().localPosition().y;

  Seconds(0.26f);  // stage 1: level over the target
  Vector3 p = load->transform().localPosition();
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.z, -2, 1e-4);
  EXPECT_NEAR(p.y, startY, 1e-4);
  // 13 steps and 12 more bring the release to 0.5 s; the height must not have changed yet.
  Seconds(0.24f);  // stage 2: heading and size
  EXPECT_NEAR(load->transform().localPosition().y, startY, 1e-4);
  // One more step, 0.52 s in all, and the bed's heading of 30 degrees and its y scale of 2 must be
  // reached.
  Seconds(0.02f);
  EXPECT_NEAR(load->transform().localEulerAngles().y, 30, 1e-2);
  EXPECT_NEAR(load->transform().localScale().y, 2, 1e-4);
  Seconds(0.3f);  // stage 3: set down
  EXPECT_NEAR(glm::distance(load->transform().localPosition(), Vector3(1, 1.5f, -2)), 0, 1e-4);
}

TEST_F(AttachTest, TagIsRestoredAQuarterSecondAfterRelease) {
  struct Row {
    const char* name;
    bool oldtag;
    const char* tagToAttach;
    const char* restored;
    bool pickedAgain;  // re-entering after the restore
  };
  const Row rows[] = {
      {"old tag back", true, "Load", "Load", true},
      {"untagged", false, "Load", "Untagged", false},
      {"untagged, and the hook takes untagged loads", false, "Untagged", "Untagged", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    AttachOnCollision* hook = Hook("Hook", {0, 5, 0});
    hook->tagToAttach = r.tagToAttach;
    hook->oldtag = r.oldtag;
    hook->add_rigidbody = false;
    GameObject* load = Load("Load", {0, 5, 0}, 0, r.tagToAttach);
    Transform& below = Target("Below", {0, 4.5f, 0});  // still inside the hook's trigger
    Steps(1);
    ASSERT_EQ(hook->picked.get(), load);
    hook->Detach(&below);  // while it still glides into the grip
    Seconds(0.1f);
    ReEnter(*hook);  // within 0.25 s: still "Held"
    EXPECT_FALSE(hook->picked);
    EXPECT_EQ(load->tag, "Held");
    // Five steps, the two of ReEnter and these ten make 0.34 s since the release, past the 0.25 s
    // after which the tag changes.
    Seconds(0.2f);
    EXPECT_EQ(load->tag, r.restored);
    ReEnter(*hook);
    // Re-entering counts only if the restored tag equals tagToAttach: "Untagged" fails for a hook
    // that wants "Load" but suits one that wants "Untagged".
    EXPECT_EQ(hook->picked.get() == load, r.pickedAgain);
    if (!r.pickedAgain) {
      Seconds(0.5f);
      // A load that was not taken again ends at its target, though the hook hopped away and back
      // twice during the release.
      EXPECT_NEAR(glm::distance(load->transform().position(), Vector3(0, 4.5f, 0)), 0, 1e-4);
    }
  }
}

TEST_F(AttachTest, DetachInSequenceWalksLoadsAndTargetsAndReusesTheLast) {
  AttachOnCollision* hook = Hook("Hook", {0, 5, 0});
  // Gives the first load its tag back, which the fourth lift needs to pick it up a second time.
  hook->oldtag = true;
  hook->use_position_pointing = true;
  hook->add_rigidbody = false;
  std::vector<GameObject*> loads;
  for (int i = 0; i < 3; ++i) {
    // Loads wait at x 30, 35 and 40, targets at -10, -15 and -20. All are clear of the hook, and x
    // alone tells which target a load went to.
    GameObject* l = Load(("Load" + std::to_string(i)).c_str(), {30.0f + 5 * i, 0, 0});
    auto* m = l->AddComponent<WorldMarker>();
    if (i > 0) {
      m->Hide();
      // Only the first load starts out pickable; each later one must be switched on by the release
      // before it.
      l->GetComponent<BoxCollider>()->SetEnabled(false);
    }
    loads.push_back(l);
    Transform& t = Target(("Target" + std::to_string(i)).c_str(), {-10.0f - 5 * i, 0, 0});
    t.gameObject().AddComponent<WorldMarker>()->Hide();
    hook->pickables.push_back(&l->transform());
    hook->positions.push_back(&t);
  }
  int detaches = 0;
  hook->onDetach.AddListener([&] { ++detaches; });
  hook->Detach();  // nothing held: nothing happens
  EXPECT_EQ(detaches, 0);

  // Bring a load into the hook, release it in sequence, and see where it went.
  auto lift = [&](GameObject* l) {
    l->transform().SetParent(nullptr);
    l->transform().SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(hook->picked.get(), l);
    hook->Detach();
    // Covers the whole release motion and the return of the tag, so the next lift starts from
    // rest.
    Seconds(1);
    return l->transform().position().x;
  };
  // Counting from here keeps earlier messages out of the comparison at the end.
  const size_t logStart = Log::History().size();
  EXPECT_FLOAT_EQ(lift(loads[0]), -10);
  EXPECT_EQ(hook->currentIndex(), 1);
  EXPECT_TRUE(loads[1]->GetComponent<WorldMarker>()->visible);
  EXPECT_TRUE(loads[1]->GetComponent<BoxCollider>()->enabled());
  // A release unlocks just the next load, not all that remain.
  EXPECT_FALSE(loads[2]->GetComponent<BoxCollider>()->enabled());
  EXPECT_FLOAT_EQ(lift(loads[1]), -15);
  EXPECT_FLOAT_EQ(lift(loads[2]), -20);
  EXPECT_EQ(hook->currentIndex(), 2);
  EXPECT_FLOAT_EQ(lift(loads[0]), -20);  // the last target again
  EXPECT_EQ(hook->currentIndex(), 2);
  EXPECT_EQ(detaches, 4);

  std::vector<std::string> counts;
  for (size_t i = logStart; i < Log::History().size(); ++i)
    counts.push_back(Log::History()[i].text);
  // The index is logged when it moves on, to 1 and then 2. The third and fourth releases stay on
  // the last target and log nothing.
  EXPECT_EQ(counts, (std::vector<std::string>{"1", "2"}));
}

TEST_F(AttachTest, StartClearsTheSharedFlag) {
  AttachOnCollision::Picked = true;  // left over from a scene that was unloaded
  Hook("Hook", {0, 5, 0});
  Load("Load", {0, 5, 0});
  Steps(1);
  EXPECT_TRUE(AttachOnCollision::Picked);  // cleared at Start, then the load was taken
  // Picked would also be true if the old value had simply stayed, so the tag is what proves that
  // the load was taken.
  EXPECT_EQ(GameObject::Find("Load")->tag, "Held");
}

}  // namespace

TEST_F(AttachTest, MalformedHookSaysWhatIsMissingAndPicksNothingUp) {
  struct Row {
    const char* name;
    bool useChild;
    bool emptyTarget;
    const char* error;
  };
  const Row rows[] = {
      {"use_child without a child", true, false,
       "/Hook AttachOnCollision.child: required reference is empty (use_child is set)"},
      {"an empty target entry", false, true,
       "/Hook AttachOnCollision.positions[1]: required reference is empty"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    AttachOnCollision* hook = Hook("Hook", {0, 5, 0});
    hook->use_child = r.useChild;
    Transform& target = Target("Truck", {10, 0, 0});
    GameObject* load = Load("Pipes", {0.4f, 4.8f, 0.3f}, 40);
    hook->pickables = {&load->transform(), &load->transform()};
    hook->positions = {&target, r.emptyTarget ? nullptr : &target};
    // Cleared after the set-up, so that what follows holds only the hook's own messages.
    Log::ClearHistory();
    Steps(2);
    // Two steps and one entry: the error is reported once and not per frame. The assertion also
    // guards the index on the next line.
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_EQ(Log::History()[0].text, r.error);
    // The load stands inside the trigger with the right tag, so only the failed set-up keeps it
    // free.
    EXPECT_FALSE(AttachOnCollision::Picked);
    EXPECT_EQ(load->transform().parent(), nullptr);
  }
}
