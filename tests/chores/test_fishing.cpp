// Fishing in a headless world: the cast group, the reel group and the fish bar are
// plain objects given by the scene (or the stand-in screen manager's), the fish swims
// along a path tween and carries the out-of-water clip. Time_to_catch is 1 s.
#include <vector>

#include "game/chores/Fishing.h"
#include "platform/animation/Animation.h"
#include "platform/tween/PathTween.h"
#include "tests/chores/ChoreWorld.h"

using namespace ws;
using namespace choretest;

namespace {

struct FishingTest : ChoreTest {
  Fishing* fishing = nullptr;
  Slider* bar = nullptr;
  GameObject* castGroup = nullptr;
  GameObject* reelGroup = nullptr;
  Transform* fish = nullptr;
  Transform* reelpoint = nullptr;
  int catches = 0;

  // A fishing spot whose groups and bar come from the scene; the bar spans min..max.
  void Build(bool withFish, float min = 0, float max = 1, bool withReelpoint = true) {
    catches = 0;
    castGroup = GameObject::Create("Cast");
    reelGroup = GameObject::Create("Reel");
    reelGroup->SetActive(false);
    bar = GameObject::Create("Bar")->AddComponent<Slider>();
    bar->SetMinValue(min);
    bar->SetMaxValue(max);
    bar->SetValue(min);
    reelpoint = &GameObject::Create("ReelPoint")->transform();
    reelpoint->SetPosition({0, 3, -2});
    fishing = GameObject::Create("Rod")->AddComponent<Fishing>();
    fishing->castreel = castGroup;
    fishing->catchreel = reelGroup;
    fishing->Progress = bar;
    fishing->Time_to_catch = 1;
    if (withReelpoint) fishing->reelpoint = reelpoint;
    fishing->OnFishCatch.AddListener([this] { ++catches; });
    if (withFish) {
      GameObject* f = GameObject::Create("Fish");
      fish = &f->transform();
      fish->SetPosition({4, -1, 4});
      auto* path = f->AddComponent<PathTween>();
      path->waypoints = {{6, -1, 4}, {6, -1, 8}, {4, -1, 8}};
      path->duration = 4;
      path->loops = -1;
      auto* anim = f->AddComponent<Animation>();
      AnimationClip swim{"Swim", true, {{"", {}, {{0, {0, -10, 0}}, {0.5f, {0, 10, 0}}}}}};
      AnimationClip out{
          "FishSkeleton|outwater", false, {{"", {}, {{0, {0, 0, 0}}, {1, {0, 0, 80}}}}}};
      anim->clips = {swim, out};
      anim->clip = "Swim";
      fishing->fish = fish;
    }
    Frames(1);  // Start
  }
};

}  // namespace

TEST_F(FishingTest, CastFillsTheBarToItsOwnMaximumThenShowsTheReel) {
  struct Row {
    const char* name;
    float min, max;  // the scene's range for the bar
    int castFrames;  // frames the cast button is held
  };
  const Row rows[] = {
      {"one frame, 0..1", 0, 1, 1},
      {"one frame, 0..10", 0, 10, 1},
      {"one frame, 2..7", 2, 7, 1},
      {"held 32 frames, 0..1", 0, 1, 32},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    Build(false, r.min, r.max);
    Input::SetAxis("Fire1", 1);
    Frames(1);
    EXPECT_FALSE(castGroup->activeSelf()) << "hidden in the first cast frame";
    Frames(r.castFrames - 1);
    Input::SetAxis("Fire1", 0);
    const float held = (r.castFrames - 1) * kFrame;
    // The first fill ends Time_to_catch after the first frame and shows the reel; each
    // later cast frame started a new fill from where the bar was, so the bar is still
    // short of the maximum then when the button was held.
    Frames(63 - r.castFrames);
    EXPECT_FALSE(reelGroup->activeSelf());
    Frames(1);
    EXPECT_TRUE(reelGroup->activeSelf());
    if (r.castFrames > 1)
      EXPECT_LT(bar->value(), r.max - 0.01f * (r.max - r.min));
    else
      EXPECT_FLOAT_EQ(bar->value(), r.max);
    Run(held + kFrame);
    EXPECT_FLOAT_EQ(bar->value(), r.max);
    EXPECT_FALSE(castGroup->activeSelf()) << "the cast group is the level's to show again";
    EXPECT_EQ(catches, 0);
  }
}

TEST_F(FishingTest, ReelDrainsTheBarAndReportsOnce) {
  struct Row {
    const char* name;
    bool withFish;
    float reelAt;  // seconds after the cast
  };
  const Row rows[] = {
      {"after a full bar, with a fish", true, 1.5f},
      {"during the fill, with a fish", true, 0.5f},
      {"without a fish", false, 1.5f},
      {"during the fill, without a fish", false, 0.25f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TearDown();
    SetUp();
    Build(r.withFish);
    Tap("Fire1");
    Run(r.reelAt - kFrame);
    const float barAtReel = bar->value();
    EXPECT_GT(barAtReel, 0);
    Tap("Fire2");
    EXPECT_FALSE(reelGroup->activeSelf());
    if (r.withFish) {
      EXPECT_TRUE(fish->GetComponent<Animation>()->IsPlaying("FishSkeleton|outwater"));
    }
    Run(0.25f);
    EXPECT_LT(bar->value(), barAtReel) << "the drain writes after the fill";
    // The drain takes Time_to_catch; OnFishCatch fires when it ends, once.
    Run(0.75f - 2 * kFrame);
    EXPECT_EQ(catches, 0);
    EXPECT_GT(bar->value(), 0);
    Frames(2);
    EXPECT_EQ(catches, 1);
    EXPECT_FLOAT_EQ(bar->value(), 0);
    Run(2);
    EXPECT_EQ(catches, 1);
    EXPECT_FLOAT_EQ(bar->value(), 0);
    EXPECT_TRUE(fishing->enabled());
    if (r.withFish) {
      EXPECT_NEAR(glm::length(fish->position() - Vector3(0, 3, -2)), 0, 1e-4f);
    }
  }
}

TEST_F(FishingTest, FishStopsSwimmingAndGoesWhereTheReelPointWasAtTheReel) {
  Build(true);
  Run(0.5f);
  const Vector3 swum = fish->position();
  EXPECT_GT(glm::length(swum - Vector3(4, -1, 4)), 0.1f) << "the fish swims before the reel";
  Tap("Fire2");
  reelpoint->SetPosition({-5, 5, 5});  // moved once the reel has begun
  Run(0.5f);
  const Vector3 half = fish->position();
  // On the straight line from where it stopped to the old reel point.
  const Vector3 toOld = glm::normalize(Vector3(0, 3, -2) - swum);
  EXPECT_NEAR(glm::length(glm::cross(half - swum, toOld)), 0, 1e-3f);
  Run(1);
  EXPECT_NEAR(glm::length(fish->position() - Vector3(0, 3, -2)), 0, 1e-4f);
  EXPECT_FALSE(fish->GetComponent<PathTween>()->isPlaying());
  EXPECT_EQ(catches, 1);
}

TEST_F(FishingTest, BothButtonsInOneFrameRunBothSteps) {
  Build(false);
  Input::SetAxis("Fire1", 1);
  Input::SetAxis("Fire2", 1);
  Frames(1);
  Input::SetAxis("Fire1", 0);
  Input::SetAxis("Fire2", 0);
  EXPECT_FALSE(castGroup->activeSelf());
  EXPECT_FALSE(reelGroup->activeSelf());
  // The fill's end shows the reel, the drain's (started after it, so it writes last)
  // leaves the bar at 0 and reports.
  Run(1 + kFrame);
  EXPECT_TRUE(reelGroup->activeSelf());
  EXPECT_FLOAT_EQ(bar->value(), 0);
  EXPECT_EQ(catches, 1);
}

TEST_F(FishingTest, TakesTheScreenManagersGroupsAndShowsTheCastGroup) {
  UIManager* ui = Screen();
  Build(false);
  GameObject* cast = Group(*ui, Control::FishingCast);
  GameObject* reel = Group(*ui, Control::FishingReel);
  Slider* screenBar = Group(*ui, Control::FishBar)->GetComponent<Slider>();
  EXPECT_EQ(fishing->castreel.get(), cast);
  EXPECT_EQ(fishing->catchreel.get(), reel);
  EXPECT_EQ(fishing->Progress.get(), screenBar);
  EXPECT_TRUE(cast->activeSelf());
  EXPECT_FALSE(reel->activeSelf()) << "the reel group is the level's until the fill ends";
  EXPECT_TRUE(castGroup->activeSelf()) << "the scene's own group is left alone";
  Tap("Fire1");
  Run(1);
  EXPECT_TRUE(reel->activeSelf());
  EXPECT_FLOAT_EQ(screenBar->value(), 7) << "the bar's own maximum";
  EXPECT_FLOAT_EQ(bar->value(), 0);
}

TEST_F(FishingTest, WithoutABarItSaysSoAndStaysIdle) {
  GameObject* cast = GameObject::Create("Cast");
  auto* f = GameObject::Create("Rod")->AddComponent<Fishing>();
  f->castreel = cast;
  Frames(1);
  EXPECT_TRUE(ErrorLogged("/Rod Fishing.Progress"));
  Tap("Fire1");
  Tap("Fire2");
  EXPECT_TRUE(cast->activeSelf());
}

TEST_F(FishingTest, FishWithoutAReelPointStaysPutAndTheCatchStillCounts) {
  Build(true, 0, 1, /*withReelpoint=*/false);
  EXPECT_TRUE(ErrorLogged("/Rod Fishing.reelpoint"));
  Tap("Fire2");
  const Vector3 stopped = fish->position();
  Run(1 + kFrame);
  EXPECT_EQ(catches, 1);
  EXPECT_NEAR(glm::length(fish->position() - stopped), 0, 1e-5f);
  EXPECT_FALSE(fish->GetComponent<PathTween>()->isPlaying());
}
