// Tweens driven through the frame loop with a fixed clock.
#include <functional>
#include <string>
#include <vector>

#include "tests/tween/TweenFixture.h"

namespace ws {
namespace {

using TweenTest = TweenFixture;

// A stand-in for a screen element: a component with an anchored position.
struct Probe {
  float value = 0;
  Vector2 anchoredPosition{0, 0};
  int completions = 0;
};

// The getter and setter hold `p` by reference, so no frame may run this tween after the Probe has
// gone out of scope. Linear easing lets the tests expect plain proportions of the way.
Tween FloatTween(Probe& p, float to, float duration) {
  return Tween::Float([&p] { return p.value; }, [&p](float v) { p.value = v; }, to, duration)
      .SetEase(Ease::Linear);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  struct Row {
    const char* name;
    float delay;
    bool explicitFrom;  // From(2) instead of reading the value
    // With the end at 10, a start of 4 gives 7 and From(2) gives 6. A start read at creation, from
    // -1, would give 4.5 and fail.
    float expectedMid;  // half-way through the 1 s run
  };
  const Row rows[] = {
      {"no delay reads at once", 0, false, 7},
      {"delay reads the value changed meanwhile", 0.5f, false, 7},
      {"explicit start wins", 0.5f, true, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Engine::Reset();
    Probe p;
    p.value = -1;
    Tween t = FloatTween(p, 10, 1).SetDelay(r.delay);
    if (r.explicitFrom) t.From(2);
    if (r.delay > 0) {
      // Stops one frame short of the delay: for 0.5 s that is 7 of the 8 frames.
      Run(r.delay - kFrame);
      EXPECT_EQ(p.value, -1) << "untouched during the delay";
    }
    p.value = 4;  // someone moves it before the tween starts
    // The last delay frame, in which the delayed tween takes its start value. Without a delay this
    // runs no frame, so the value 4 is picked up by the first frame of the half-second run below.
    Run(r.delay > 0 ? kFrame : 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(p.value, r.expectedMid);
    Run(0.5f);
    EXPECT_EQ(p.value, 10);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCompleteAfterTheLastOnly) {
  // One moment to look at: the value and the number of completions so far.
  struct Sample {
    float time;
    float value;
    int completions;
  };
  struct Row {
    const char* name;
    int loops;
    LoopType type;
    // Times must be multiples of kFrame, since only whole frames are run. In the yoyo row, 1.25 s
    // is a quarter into the way back, hence 0.75, and an even number of loops ends on the start
    // value 0.
    std::vector<Sample> samples;  // absolute times, increasing
  };
  const Row rows[] = {
      {"restart",
       2,
       LoopType::Restart,
       {{0.5f, 0.5f, 0}, {1.25f, 0.25f, 0}, {1.9375f, 0.9375f, 0}, {2, 1, 1}, {3, 1, 1}}},
      {"yoyo",
       2,
       LoopType::Yoyo,
       {{0.5f, 0.5f, 0}, {1.25f, 0.75f, 0}, {1.9375f, 0.0625f, 0}, {2, 0, 1}, {3, 0, 1}}},
      {"yoyo odd count ends at the end", 3, LoopType::Yoyo, {{2.25f, 0.25f, 0}, {3, 1, 1}}},
      {"for ever", -1, LoopType::Restart, {{5.25f, 0.25f, 0}, {20.5f, 0.5f, 0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Engine::Reset();
    Probe p;
    // The handle is dropped here; the tween goes on without it. The endless row leaves its tween
    // alive when `p` goes out of scope, which is why no frame may run before the next
    // Engine::Reset.
    FloatTween(p, 1, 1).From(0).SetLoops(r.loops, r.type).OnComplete([&p] { ++p.completions; });
    float now = 0;
    for (const Sample& s : r.samples) {
      // Sample times are absolute, so only the difference from the previous sample is run. For
      // 1.25 after 0.5 that is 0.75 s, or 12 frames.
      Run(s.time - now);
      now = s.time;
      SCOPED_TRACE("t=" + std::to_string(s.time));
      EXPECT_NEAR(p.value, s.value, 1e-5f);
      EXPECT_EQ(p.completions, s.completions);
    }
  }
}

TEST_F(TweenTest, AnchoredPositionThreeRestartingLoopsOfTwoSecondsEndAfterSixSeconds) {
  // The hand's transform is only the tween's target; the position that moves is kept in the Probe
  // and reached through the getter and setter.
  GameObject* hand = GameObject::Create("JoyStickHand");
  Probe p;
  p.anchoredPosition = {100, 50};
  const Vector2 start = p.anchoredPosition, end{500, 400};
  Tween::Vector2(
      hand->transform(), [&p] { return p.anchoredPosition; },
      [&p](Vector2 v) { p.anchoredPosition = v; }, end, 2)
      .SetLoops(3)
      .OnComplete([&p] { ++p.completions; });

  Run(2.5f);  // a quarter into the second loop, which restarted from the start
  // No ease was set on this tween, so the expected point comes from the default ease, at (2.5 - 2)
  // / 2 = 0.25 of a loop.
  const float e = EaseProgress(kDefaultEase, 0.25f);
  EXPECT_NEAR(p.anchoredPosition.x, start.x + (end.x - start.x) * e, 1e-3f);
  EXPECT_NEAR(p.anchoredPosition.y, start.y + (end.y - start.y) * e, 1e-3f);
  // Brings the clock to one frame before 6 s, frame 95 of 96, to show that the last loop neither
  // ends nor completes early.
  Run(6 - 2.5f - kFrame);
  EXPECT_EQ(p.completions, 0);
  EXPECT_NE(p.anchoredPosition, end);
  Run(kFrame);
  EXPECT_EQ(p.completions, 1);
  EXPECT_EQ(p.anchoredPosition, end);
}

TEST_F(TweenTest, TransformTweensMoveWhatTheyName) {
  struct Row {
    const char* name;
    // Starts the tween under test on the child; `read` then fetches the property in the same
    // space, world or local, that the tween names.
    std::function<Tween(Transform&)> start;
    std::function<Vector3(const Transform&)> read;
    Vector3 from, to;  // of what `read` returns
  };
  // The child sits at local (1, 2, 3) under a parent at (10, 0, 0): world (11, 2, 3).
  const Row rows[] = {
      {"Move",
       [](Transform& t) {
         // The target is a world position. Under the parent at (10, 0, 0) the child ends at local
         // (10, 5, 6), so a tween that wrote local values would read back as (30, 5, 6).
         return Tween::Move(t, {20, 5, 6}, 1);
       },
       [](const Transform& t) { return t.position(); },
       {11, 2, 3},
       {20, 5, 6}},
      {"MoveLocal",
       [](Transform& t) {
         return Tween::MoveLocal(t, {4, 5, 6}, 1);
       },
       [](const Transform& t) { return t.localPosition(); },
       {1, 2, 3},
       {4, 5, 6}},
      {"MoveX",
       [](Transform& t) { return Tween::MoveX(t, 20, 1); },
       [](const Transform& t) { return t.position(); },
       {11, 2, 3},
       {20, 2, 3}},
      {"MoveZ",
       [](Transform& t) { return Tween::MoveZ(t, -3, 1); },
       [](const Transform& t) { return t.position(); },
       {11, 2, 3},
       {11, 2, -3}},
      {"MoveLocalY",
       [](Transform& t) { return Tween::MoveLocalY(t, 8, 1); },
       [](const Transform& t) { return t.localPosition(); },
       {1, 2, 3},
       {1, 8, 3}},
      {"ScaleLocal",
       [](Transform& t) {
         return Tween::ScaleLocal(t, {2, 3, 4}, 1);
       },
       [](const Transform& t) { return t.localScale(); },
       {1, 1, 1},
       {2, 3, 4}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Engine::Reset();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({1, 2, 3});
    Tween t = r.start(child->transform());
    Run(0.5f);
    // Half the time need not mean half the way, so the default ease supplies the expected
    // fraction. For the single-axis rows the other components of `from` and `to` are equal, so the
    // same check shows that they stay put.
    const float e = EaseProgress(kDefaultEase, 0.5f);
    ExpectNear(r.read(child->transform()), r.from + (r.to - r.from) * e, 1e-4f);
    Run(0.5f);
    ExpectNear(r.read(child->transform()), r.to, 1e-5f);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, RotationTurnsEachAxisTheShortestWay) {
  struct Row {
    const char* name;
    bool world;
    float fromY, toY;
    // The sign gives the direction. From 350 to 10 the plain difference is -340, but the short way
    // is +20, so a quarter of the way is 355 and half is 360.
    float turn;  // signed degrees the tween turns
  };
  const Row rows[] = {
      {"350 to 10 turns +20", false, 350, 10, 20},
      {"10 to 350 turns -20", false, 10, 350, -20},
      {"0 to 270 turns -90", false, 0, 270, -90},
      {"90 to 200 turns +110", false, 90, 200, 110},
      {"world 350 to 10 under a turned parent", true, 350, 10, 20},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Engine::Reset();
    GameObject* parent = GameObject::Create("Parent");
    // The turned parent keeps world and local angles 30 degrees apart, so mixing up the two spaces
    // would show in the results.
    parent->transform().SetEulerAngles({0, 30, 0});
    GameObject* go = GameObject::Create("Load");
    go->transform().SetParent(&parent->transform(), false);
    Transform& t = go->transform();
    auto y = [&] { return r.world ? t.eulerAngles().y : t.localEulerAngles().y; };
    if (r.world) {
      t.SetEulerAngles({0, r.fromY, 0});
      Tween::Rotate(t, {0, r.toY, 0}, 1).SetEase(Ease::Linear);
    } else {
      t.SetLocalEulerAngles({0, r.fromY, 0});
      Tween::RotateLocal(t, {0, r.toY, 0}, 1).SetEase(Ease::Linear);
    }
    for (float at : {0.25f, 0.5f, 0.75f}) {
      Run(0.25f);
      // DeltaAngle compares angles modulo a full turn, so an expected 360 matches a reading of 0,
      // and -45 matches 315.
      EXPECT_NEAR(Mathf::DeltaAngle(y(), r.fromY + r.turn * at), 0, 1e-3f) << "at " << at;
    }
    Run(0.25f);
    EXPECT_NEAR(Mathf::DeltaAngle(y(), r.toY), 0, 1e-3f);
    // A turn about y alone must leave the other two axes at zero, also under the turned parent.
    EXPECT_NEAR(Mathf::DeltaAngle(t.localEulerAngles().x, 0), 0, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(t.localEulerAngles().z, 0), 0, 1e-3f);
  }
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeWhileUnscaledTweensRun) {
  Probe game, ui;
  // The value -1 lies outside the 0 to 1 range of both tweens, so a tween that has written
  // anything can be told from one that has not.
  game.value = ui.value = -1;
  Tween g = FloatTween(game, 1, 1).From(0).SetDelay(0.25f);
  FloatTween(ui, 1, 1).From(0).SetUnscaled().OnComplete([&ui] { ++ui.completions; });
  Time::SetTimeScale(0);
  Run(1);
  EXPECT_EQ(game.value, -1) << "the delay does not even run out";
  EXPECT_EQ(ui.value, 1);
  EXPECT_EQ(ui.completions, 1);
  EXPECT_TRUE(g.IsActive());
  Time::SetTimeScale(1);
  // At normal speed the first 0.25 s use up the whole delay, and the remaining 0.5 s bring the
  // tween half way.
  Run(0.75f);
  EXPECT_FLOAT_EQ(game.value, 0.5f);
  Time::SetTimeScale(0.5f);
  // At half speed 0.5 s of frames are 0.25 s of game time, which takes the value from 0.5 to 0.75.
  Run(0.5f);
  EXPECT_FLOAT_EQ(game.value, 0.75f);
}

TEST_F(TweenTest, DestroyedTargetsTweensAreDroppedWithoutTouchingIt) {
  struct Row {
    const char* name;
    bool immediate;
  };
  for (const Row& r : {Row{"Destroy at end of frame", false}, Row{"DestroyImmediate", true}}) {
    SCOPED_TRACE(r.name);
    Engine::Reset();
    // The locals below are captured by reference in the tween's actions, so any late call would
    // show up as a change in them.
    GameObject* go = GameObject::Create("Fish");
    float alpha = 0;
    int updates = 0, completions = 0;
    Tween move = Tween::Move(go->transform(), {5, 0, 0}, 1).OnComplete([&] { ++completions; });
    // A value tween watching the object: its setter must not run once the object is gone.
    Tween fade = Tween::Float(
                     *go, [&] { return alpha; }, [&](float v) { alpha = v; }, 1, 1)
                     .OnUpdate([&] { ++updates; })
                     .OnComplete([&] { ++completions; });
    Run(0.25f);
    if (r.immediate) {
      DestroyImmediate(go);
    } else {
      // Destroy takes effect only at the end of a frame, so one more frame is needed here, and the
      // fade still writes `alpha` during it.
      Destroy(go);
      Run(kFrame);  // destroyed at the end of this frame; its tweens still ran before
    }
    // Taken only after the object is gone. Taken earlier, the Destroy row would fail, because its
    // last frame still moves the fade on.
    const float alphaSeen = alpha;
    const int updatesSeen = updates;
    Run(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(alpha, alphaSeen);
    EXPECT_EQ(updates, updatesSeen) << "no update action after destruction";
    // Being dropped with the target does not count as completing, for either tween.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TweenSystem::activeCount(), 0);
  }
}

TEST_F(TweenTest, CompletionActionMayKillItsTargetsTweensAndStartNewOnes) {
  GameObject* go = GameObject::Create("Load");
  Transform& t = go->transform();
  bool chainDone = false;
  // Lasts 2 s, so it is still running at 0.5 s, when the completion action of the shorter tween
  // kills it.
  Tween longer = Tween::MoveLocalY(t, 5, 2);
  Tween::MoveLocalX(t, 1, 0.5f).OnComplete([&] {
    EXPECT_EQ(Tween::KillAll(t), 1) << "the finishing tween is no longer counted";
    // Starts a tween from inside another's completion action, so the list of tweens changes while
    // the system is working on a frame.
    Tween::MoveLocalZ(t, 3, 0.5f).SetEase(Ease::Linear).OnComplete([&] { chainDone = true; });
  });
  Run(0.5f);
  EXPECT_FALSE(longer.IsActive());
  const float yWhenKilled = t.localPosition().y;
  EXPECT_GT(yWhenKilled, 0);
  Run(0.25f);
  // The chained tween has had 0.25 of its 0.5 s, hence half of 3. The frame that ended the first
  // tween gave it no time of its own.
  EXPECT_FLOAT_EQ(t.localPosition().z, 1.5f) << "the chained tween runs from the completion on";
  Run(0.25f);
  EXPECT_TRUE(chainDone);
  // Each axis tells its own part: x finished, y stayed where KillAll left it, and z reached the
  // end of the chained tween.
  EXPECT_EQ(t.localPosition(), Vector3(1, yWhenKilled, 3));
}

TEST_F(TweenTest, TweensOnOnePropertyWriteInStartOrder) {
  Probe p;
  // Half way this one writes 5 and the next one 10. Updating them in the other order would leave
  // 5.
  FloatTween(p, 10, 1).From(0);
  FloatTween(p, 20, 1).From(0);
  Run(0.5f);
  EXPECT_FLOAT_EQ(p.value, 10) << "the later tween writes last";

  // A fill bar restarted every frame from where it is, as a held button does.
  Engine::Reset();
  Probe bar;
  float last = 0;
  for (int frame = 0; frame < 16; ++frame) {
    // Up to 16 tweens write the same value in one frame. It grows each time only because the
    // newest, which starts from the current value, writes last.
    FloatTween(bar, 1, 1);
    Run(kFrame);
    EXPECT_GT(bar.value, last) << "frame " << frame;
    last = bar.value;
  }
  // The youngest tween already has one frame behind it, so 1 s is enough for all 16 to end.
  Run(1);
  EXPECT_EQ(bar.value, 1);
  EXPECT_EQ(TweenSystem::activeCount(), 0);
}

TEST_F(TweenTest, ATweenThatDrivesAPropertyDropsOnlyEarlierTweensThatCouldNoLongerShow) {
  // Each scenario runs twice, with and without Drives: the values every frame and the
  // completions must be the same; only the number of live tweens may differ.
  struct Row {
    const char* name;
    std::function<void(Probe&, int frame, bool drives)> frame;  // starts tweens
    int frames;
    // Checked only for the run with Drives; the live count without it is recorded but not
    // compared.
    int liveWithDrives;  // tweens alive at the end with Drives
  };
  // Drives is given the address of the very float the setter writes. It is called before the tween
  // is returned, so a row's SetDelay or OnComplete comes after it. No ease is set, so the default
  // applies.
  auto start = [](Probe& p, float to, float duration, bool drives) {
    Tween t = Tween::Float([&p] { return p.value; }, [&p](float v) { p.value = v; }, to, duration);
    if (drives) t.Drives(&p.value);
    return t;
  };
  const Row rows[] = {
      {"a 2 s fade started every frame, turning half way",
       [&](Probe& p, int f, bool d) { start(p, f < 40 ? 0.6f : 0.0f, 2, d); }, 80, 1},
      {"an earlier tween with a completion action plays out",
       [&](Probe& p, int f, bool d) {
         // The completion action keeps this tween alive although the next one outlasts it. After 8
         // frames, 0.5 s, neither has ended, hence two live tweens.
         if (f == 0) start(p, 10, 1, d).OnComplete([&p] { ++p.completions; });
         if (f == 1) start(p, 5, 2, d);
       },
       8, 2},
      {"an earlier tween that ends later shows once the new one ends",
       [&](Probe& p, int f, bool d) {
         if (f == 0) start(p, 10, 4, d);
         // Covers frames 4 to 19 and then ends, after which the 4 s tween is seen again. That one
         // runs for 64 frames, so it is the one alive after 40.
         if (f == 4) start(p, -5, 1, d);
       },
       40, 1},
      {"a delayed earlier tween that ends first goes",
       [&](Probe& p, int f, bool d) {
         // Delay and run together take 12 frames, while the next tween lasts until frame 33. This
         // one could never show past it, so it is gone by frame 6 even though it would not have
         // ended by itself.
         if (f == 0) start(p, 10, 0.5f, d).SetDelay(0.25f);
         if (f == 1) start(p, 3, 2, d);
       },
       6, 1},
      {"a later tween still in its delay is never dropped by an earlier one",
       [&](Probe& p, int f, bool d) {
         if (f == 0) start(p, 8, 3, d);
         // Waits 16 frames and then runs for 4, so it has ended before frame 24 and the 3 s tween
         // is the one left. Dropping it during the delay would change the values of those 4
         // frames.
         if (f == 1) start(p, 2, 0.25f, d).SetDelay(1);
       },
       24, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<float> values[2];
    int completions[2] = {0, 0}, live[2] = {0, 0};
    // Pass 0 runs without Drives and is the reference; pass 1 runs with it. Each has a fresh
    // engine and Probe, so nothing carries over.
    for (int drives = 0; drives < 2; ++drives) {
      Engine::Reset();
      Probe p;
      for (int f = 0; f < r.frames; ++f) {
        r.frame(p, f, drives == 1);
        Run(kFrame);
        values[drives].push_back(p.value);
      }
      completions[drives] = p.completions;
      live[drives] = TweenSystem::activeCount();
    }
    // Must stop the test on failure, because the loop below indexes both lists by the length of
    // the first.
    ASSERT_EQ(values[0].size(), values[1].size());
    for (size_t i = 0; i < values[0].size(); ++i)
      EXPECT_EQ(values[1][i], values[0][i]) << "frame " << i;
    EXPECT_EQ(completions[1], completions[0]);
    EXPECT_EQ(live[1], r.liveWithDrives);
  }
}

TEST_F(TweenTest, KillPauseAndPlay) {
  Probe p;
  Tween t = FloatTween(p, 1, 1).From(0).OnComplete([&p] { ++p.completions; });
  Run(0.25f);
  t.Pause();
  // Paused time is not made up later: after Play, 0.25 s more lead to 0.5, not to the end. A
  // paused tween is still active but not playing.
  Run(0.5f);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Run(0.25f);
  EXPECT_FLOAT_EQ(p.value, 0.5f);
  t.Kill();
  // Long enough for the tween to have finished, so an unchanged value and no completion show that
  // Kill ended it for good.
  Run(1);
  EXPECT_FLOAT_EQ(p.value, 0.5f) << "killed where it was";
  EXPECT_EQ(p.completions, 0);
  Tween stale;
  stale.Kill();  // a default handle is inactive; nothing happens
  EXPECT_FALSE(stale.IsActive());
}

TEST_F(TweenTest, KillAllOfAnObjectTakesItsComponentsTweensOnly) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  Probe p;
  // Its target is the transform, a component of `a`, while the next tween targets the object
  // itself. KillAll on the object must find both, hence the count of 2.
  Tween onTransform = Tween::MoveLocal(a->transform(), {1, 1, 1}, 1);
  Tween onObject = Tween::Float(
      *a, [&p] { return p.value; }, [&p](float v) { p.value = v; }, 1, 1);
  Tween other = Tween::MoveLocal(b->transform(), {1, 1, 1}, 1);
  // No frame has run yet: tweens that have only been started are counted too, and their handles
  // turn inactive at once.
  EXPECT_EQ(Tween::KillAll(*a), 2);
  EXPECT_FALSE(onTransform.IsActive());
  EXPECT_FALSE(onObject.IsActive());
  EXPECT_TRUE(other.IsActive());
}

}  // namespace
}  // namespace ws
