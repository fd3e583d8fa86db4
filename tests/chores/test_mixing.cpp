// Mixing in a headless world: a chute's stream pouring straight down into a mould (a
// box collider tagged "Player") whose fill level is a child object.
#include <vector>

#include "game/chores/MixtureControls.h"
#include "game/chores/MixtureFill.h"
#include "game/chores/MixtureReceiver.h"
#include "platform/physics/BoxCollider.h"
#include "tests/chores/ChoreWorld.h"

using namespace ws;
using namespace choretest;

namespace {

struct MixingTest : ChoreTest {
  MixtureReceiver* mould = nullptr;
  Transform* level = nullptr;
  GameObject* indicator = nullptr;
  int fills = 0;

  // A receiver whose level starts at local height `start`; `ownLevel`: the receiver's
  // own transform is the level (`other` left empty).
  void BuildMould(float start, float maxFill, bool ownLevel = false) {
    fills = 0;
    GameObject* m = GameObject::Create("Mould");
    m->tag = "Player";
    m->AddComponent<BoxCollider>()->size = {1, 0.4f, 1};
    mould = m->AddComponent<MixtureReceiver>();
    mould->max_fill = maxFill;
    indicator = GameObject::Create("Marker");
    mould->indicator = indicator;
    mould->OnFillCompleted.AddListener([this] { ++fills; });
    if (ownLevel) {
      level = &m->transform();
    } else {
      GameObject* l = GameObject::Create("Level");
      l->transform().SetParent(&m->transform(), false);
      level = &l->transform();
      mould->other = level;
    }
    level->SetLocalPosition({0.25f, start, -0.5f});
    Frames(1);
  }
  // `n` frames in each of which the stream hits the mould once.
  void Hits(int n) {
    for (int i = 0; i < n; ++i) {
      mould->Action();  // as MixtureFill does in the frame's particle phase
      Frames(1);
    }
  }
};

}  // namespace

TEST_F(MixingTest, LevelRisesPerHitAndCompletesOnTheHitAfterTheMark) {
  struct Row {
    const char* name;
    float start, maxFill;
    bool ownLevel;
    int risingHits;  // hits that raise the level before the completing one
    float full;      // local height the level ends at
  };
  // 0.1 per second of hits at 1/64 s is 1/640 per hit.
  const Row rows[] = {
      {"mark at the start: first hit completes", 0, 0, false, 0, 0},
      {"mark below the start", 0.5f, 0.2f, false, 0, 0.5f},
      {"eight hits to the mark", 0, 8.0f / 640, false, 8, 8.0f / 640},
      {"own transform is the level", 0, 4.0f / 640, true, 4, 4.0f / 640},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    BuildMould(r.start, r.maxFill, r.ownLevel);
    Hits(r.risingHits);
    EXPECT_FALSE(mould->completed);
    EXPECT_EQ(fills, 0);
    EXPECT_TRUE(indicator->activeSelf());
    Hits(1);
    EXPECT_TRUE(mould->completed);
    EXPECT_EQ(fills, 1);
    EXPECT_FALSE(indicator->activeSelf());
    // A full mould ignores every further hit and reports no more.
    Hits(30);
    EXPECT_EQ(fills, 1);
    EXPECT_NEAR(level->localPosition().y, r.full, 1e-6f);
    EXPECT_FLOAT_EQ(level->localPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(level->localPosition().z, -0.5f);
  }
}

TEST_F(MixingTest, StreamPoursWhileTheButtonIsHeldAndFeedsOnlyTaggedReceivers) {
  struct Row {
    const char* name;
    const char* tag;  // the mould's
    bool receiver;    // it carries a MixtureReceiver
    bool rises;
  };
  const Row rows[] = {
      {"tagged receiver", "Player", true, true},
      {"other tag", "Untagged", true, false},
      {"tagged, no receiver", "Player", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    GameObject* m = GameObject::Create("Mould");
    m->tag = r.tag;
    m->AddComponent<BoxCollider>()->size = {1, 0.4f, 1};
    GameObject* l = GameObject::Create("Level");
    l->transform().SetParent(&m->transform(), false);
    if (r.receiver) {
      auto* rec = m->AddComponent<MixtureReceiver>();
      rec->other = &l->transform();
      rec->max_fill = 1;
    }
    GameObject* chute = GameObject::Create("Chute");
    chute->transform().SetPosition({0, 1.2f, 0});
    chute->transform().SetEulerAngles({90, 0, 0});  // forward points down
    auto* stream = chute->AddComponent<ParticleSystem>();
    stream->emission.rateOverTime = 120;
    stream->startSpeed = 1;
    stream->spread = 5;
    auto* pour = chute->AddComponent<MixtureControls>();
    pour->particle = stream;
    chute->AddComponent<MixtureFill>();
    Frames(1);
    Run(1);
    EXPECT_FALSE(stream->emission.enabled) << "off while the button is up";
    EXPECT_EQ(stream->particleCount(), 0);
    Input::SetAxis("Mixture", 1);
    Frames(1);
    EXPECT_TRUE(stream->emission.enabled);
    EXPECT_TRUE(pour->emit.enabled);
    Run(2);
    Input::SetAxis("Mixture", 0);
    Frames(1);
    EXPECT_FALSE(stream->emission.enabled);
    const float y = l->transform().localPosition().y;
    if (r.rises) {
      // About 1.6 s of hits at 0.1 per second.
      EXPECT_GT(y, 0.12f);
      EXPECT_LT(y, 0.2f);
    } else {
      EXPECT_FLOAT_EQ(y, 0);
    }
  }
}

TEST_F(MixingTest, StreamWithoutAParticleSystemSaysSoAndStaysIdle) {
  GameObject::Create("Chute")->AddComponent<MixtureControls>();
  Frames(1);
  EXPECT_TRUE(ErrorLogged("/Chute MixtureControls.particle"));
  Input::SetAxis("Mixture", 1);
  Frames(2);
}
