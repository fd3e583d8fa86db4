// Seeding in a headless world: a sower whose right hand throws between three markers
// and a seed particle system in the hand that sprays straight down onto a field patch
// (a box collider) half a metre below.
#include <vector>

#include "game/chores/ParticleAction.h"
#include "game/chores/SeedParticles.h"
#include "game/chores/SeedingAnimation.h"
#include "platform/physics/BoxCollider.h"
#include "tests/chores/ChoreWorld.h"

using namespace ws;
using namespace choretest;

namespace {

struct SeedingTest : ChoreTest {
  SeedingAnimation* sower = nullptr;
  ParticleSystem* seeds = nullptr;
  Transform* hand = nullptr;

  // The seeds fly far (no collision) and live long, so every throw stays countable.
  void BuildSower() {
    GameObject* body = GameObject::Create("Sower");
    auto marker = [body](const char* name, Vector3 at) {
      GameObject* m = GameObject::Create(name);
      m->transform().SetParent(&body->transform(), false);
      m->transform().SetLocalPosition(at);
      return &m->transform();
    };
    hand = marker("RightHand", {0.4f, 1.0f, 0});
    sower = body->AddComponent<SeedingAnimation>();
    sower->RightHand = hand;
    sower->RighHandidlepos = marker("Idle", {0.4f, 1.0f, 0});
    sower->RighHandStartpos = marker("WindUp", {0.5f, 1.2f, -0.4f});
    sower->RighHandEndpos = marker("Release", {0.3f, 1.4f, 0.5f});
    seeds = hand->gameObject().AddComponent<ParticleSystem>();
    seeds->Stop();  // bursts only
    seeds->collision = false;
    seeds->startLifetime = 10;
    sower->particles = seeds;
    Frames(1);
  }
};

}  // namespace

TEST_F(SeedingTest, OneThrowGoesThroughTheMarkersAndSeedsOnTheWayBack) {
  BuildSower();
  Tap("Seeding");
  EXPECT_FALSE(sower->enabled());
  struct Check {
    float at;       // seconds since the press
    Vector3 hand;   // local
    int particles;  // live seeds
  };
  // Each step takes 0.25 s; the seeds leave as the hand turns back.
  const Check checks[] = {
      {0.125f, {0.45f, 1.1f, -0.2f}, 0}, {0.25f, {0.5f, 1.2f, -0.4f}, 0},
      {0.5f, {0.3f, 1.4f, 0.5f}, 200},   {0.625f, {0.35f, 1.2f, 0.25f}, 200},
      {0.75f, {0.4f, 1.0f, 0}, 200},
  };
  float now = kFrame;
  for (const Check& c : checks) {
    SCOPED_TRACE(c.at);
    Run(c.at - now);
    now = c.at;
    EXPECT_NEAR(glm::length(hand->localPosition() - c.hand), 0, 1e-4f);
    EXPECT_EQ(seeds->particleCount(), c.particles);
  }
  EXPECT_TRUE(sower->enabled());
}

TEST_F(SeedingTest, APressDuringAThrowDoesNothing) {
  struct Row {
    const char* name;
    float secondPress;  // seconds after the first press
    int seeds;          // live seeds 2 s after the first press
  };
  const Row rows[] = {
      {"during the wind-up", 0.1f, 200},
      {"in the frame the hand gets back", 0.75f - kFrame, 200},
      {"after the throw", 0.9f, 400},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    BuildSower();
    Tap("Seeding");
    Run(r.secondPress - kFrame);
    Tap("Seeding");
    Run(2 - r.secondPress - kFrame);
    EXPECT_EQ(seeds->particleCount(), r.seeds);
    EXPECT_TRUE(sower->enabled());
  }
}

TEST_F(SeedingTest, HeldButtonThrowsAgainAndAgain) {
  BuildSower();
  Input::SetAxis("Seeding", 1);
  Run(2.5f);  // three whole throws of 0.75 s and a frame per step each
  EXPECT_EQ(seeds->particleCount(), 600);
}

TEST_F(SeedingTest, SeedsActOnTaggedPatchesWithAnAction) {
  struct Row {
    const char* name;
    const char* tag;       // the patch's
    bool hasAction;        // the patch carries a ParticleAction
    bool disableCollider;  // its setting
    int actions;           // Action fired, over two bursts of seed
    bool colliderStaysOn;
  };
  const Row rows[] = {
      {"tagged, switches off: once", "Field", true, true, 1, false},
      {"tagged, stays on: per burst", "Field", true, false, 2, true},
      {"other tag", "Untagged", true, true, 0, true},
      {"tagged, no action", "Field", false, true, 0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    GameObject* patch = GameObject::Create("Patch");
    patch->tag = r.tag;
    auto* box = patch->AddComponent<BoxCollider>();
    box->size = {2, 0.2f, 2};
    int actions = 0;
    if (r.hasAction) {
      auto* a = patch->AddComponent<ParticleAction>();
      a->disableCollider = r.disableCollider;
      a->Action.AddListener([&] { ++actions; });
    }
    GameObject* sack = GameObject::Create("Seeds");
    sack->transform().SetPosition({0, 0.6f, 0});
    sack->transform().SetEulerAngles({90, 0, 0});  // forward points down
    auto* ps = sack->AddComponent<ParticleSystem>();
    ps->Stop();  // bursts only
    ps->startSpeed = 2;
    ps->spread = 0;  // a burst lands in one frame
    sack->AddComponent<SeedParticles>()->Othertag = "Field";
    Frames(1);
    ps->Emit(100);
    Run(0.5f);
    ps->Emit(100);
    Run(0.5f);
    EXPECT_EQ(actions, r.actions);
    if (r.colliderStaysOn)
      EXPECT_EQ(ps->particleCount(), 0) << "every seed ends on the patch";
    else
      EXPECT_EQ(ps->particleCount(), 100) << "the second burst falls through";
    EXPECT_EQ(box->enabled(), r.colliderStaysOn);
  }
}
