// Milking in a headless world: a farmer whose animator has the boolean "Milking", the
// stand-in screen manager's ProgressBar group and a mission runner's percentage label.
#include <string>
#include <vector>

#include "game/chores/Milking.h"
#include "game/flow/MissionAI.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "tests/chores/ChoreWorld.h"

using namespace ws;
using namespace choretest;

namespace {

struct MilkingTest : ChoreTest {
  Milking* milking = nullptr;
  Animator* farmer = nullptr;
  Slider* bar = nullptr;
  Text* label = nullptr;
  int done = 0;

  void Build(float milkingtime, float dt = kFrame) {
    done = 0;
    UIManager* ui = Screen();
    GameObject* barGroup = Group(*ui, Control::ProgressBar);
    bar = barGroup->GetComponent<Slider>();
    bar->SetValue(3);
    label = barGroup->transform().GetChild(0)->GetComponent<Text>();
    // The mission runner as its Start leaves it: its label is the bar's first child.
    GameObject* runner = GameObject::Create("Mission");
    runner->SetActive(false);
    MissionAI::instance = runner->AddComponent<MissionAI>();
    MissionAI::instance->progresstext = label;
    GameObject* f = GameObject::Create("Farmer");
    farmer = f->AddComponent<Animator>();
    farmer->parameters = {{"Milking", false}};
    milking = GameObject::Create("Stool")->AddComponent<Milking>();
    milking->animator = farmer;
    milking->milkingtime = milkingtime;
    milking->MilkingDone.AddListener([this] { ++done; });
    Frames(1, dt);  // Start
  }
};

}  // namespace

TEST_F(MilkingTest, StartShowsTheBarAtZeroOfOne) {
  Build(5);
  EXPECT_TRUE(bar->gameObject().activeSelf());
  EXPECT_EQ(milking->progress.get(), bar);
  EXPECT_EQ(milking->progresstext.get(), label);
  EXPECT_FLOAT_EQ(bar->minValue(), 0);
  EXPECT_FLOAT_EQ(bar->maxValue(), 1);
  EXPECT_FLOAT_EQ(bar->value(), 0);
}

TEST_F(MilkingTest, ReleasingPausesAndPressingAgainContinues) {
  Build(5);
  struct Phase {
    bool held;
    float seconds;
    float t;  // held time after the phase
    const char* text;
  };
  const Phase phases[] = {
      {true, 1, 1, "20%"},       {false, 2, 1, "20%"},  // paused: nothing moves
      {true, 0.5f, 1.5f, "30%"}, {false, 0.25f, 1.5f, "30%"}, {true, 2, 3.5f, "70%"},
  };
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.t);
    Input::SetAxis("Milking", p.held ? 1 : 0);
    Run(p.seconds);
    EXPECT_FLOAT_EQ(milking->t, p.t);
    EXPECT_FLOAT_EQ(bar->value(), p.t / 5);
    EXPECT_EQ(label->text, p.text);
    EXPECT_EQ(farmer->GetBool("Milking"), p.held);
    EXPECT_EQ(done, 0);
  }
}

TEST_F(MilkingTest, CompletingFrameShows99Or100AndNeverMore) {
  struct Row {
    const char* name;
    float milkingtime;  // seconds
    float dt;           // frame time
    int frames;         // held frames up to the completing one
    const char* text;   // in the completing frame
  };
  const Row rows[] = {
      // 99 frames of 1/64 s are 0.99 of 100/64 s exactly.
      {"lands on 0.99", 100 * kFrame, kFrame, 99, "99%"},
      // 4.9375 s read 98%; the next frame carries the bar to the clamp.
      {"default time, steps past 0.99", 5, 1.0f / 16, 80, "100%"},
      // The last step overshoots 1 by a sixth of a frame: clamped.
      {"overshoot clamped", 0.3f, 1.0f / 16, 5, "100%"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    Build(r.milkingtime, r.dt);
    Input::SetAxis("Milking", 1);
    Frames(r.frames - 1, r.dt);
    EXPECT_EQ(done, 0);
    EXPECT_LT(bar->value(), 0.99f);
    Frames(1, r.dt);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(label->text, r.text);
    EXPECT_LE(bar->value(), 1);
    EXPECT_FALSE(milking->enabled());
    // Held on, nothing changes and nothing reports again.
    const float t = milking->t;
    Frames(20, r.dt);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(milking->t, t);
    EXPECT_EQ(label->text, r.text);
  }
}

TEST_F(MilkingTest, WithoutAnAnimatorItSaysSoAndStaysIdle) {
  auto* m = GameObject::Create("Stool")->AddComponent<Milking>();
  int done = 0;
  m->MilkingDone.AddListener([&] { ++done; });
  m->milkingtime = 0.1f;
  Frames(1);
  EXPECT_TRUE(ErrorLogged("Milking.animator"));
  Input::SetAxis("Milking", 1);
  Run(1);
  EXPECT_FLOAT_EQ(m->t, 0);
  EXPECT_EQ(done, 0);
}
