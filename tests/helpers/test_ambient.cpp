// The gesture controller, the spinner, the follower, the ambient sounds and the data-only
// helpers; and the scene-facing shape of every helper (fields in order, defaults).
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/chores/helpers/GenericAnimatorController.h"
#include "game/chores/helpers/Ponit.h"
#include "game/chores/helpers/PositionMapper.h"
#include "game/chores/helpers/RandomSounds.h"
#include "game/chores/helpers/Rotate.h"
#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"
#include "platform/core/Value.h"
#include "tests/helpers/HelpersWorld.h"

using namespace helperstest;

namespace {
using GenericAnimatorControllerTest = HelpersWorld;
using AmbientTest = HelpersWorld;

// The six gestures come first, then "Custom", which is no gesture. It shows whether code clears
// only the gestures or every parameter.
const char* const kParameters[] = {"Inspecting", "one_hand_wave", "two_hand_wave", "Clapping",
                                   "ButtonPush", "Victory",       "Custom"};

// Every parameter starts false, so one found true later was set by the test or the controller.
Animator* Figure(GameObject& go) {
  auto* animator = go.AddComponent<Animator>();
  for (const char* p : kParameters) animator->parameters.push_back({p, false});
  return animator;
}

// Names come back in the order of the animator's list, so an expected vector must keep the order
// of kParameters: "Clapping" before "Custom".
std::vector<std::string> TrueParameters(const Animator& a) {
  std::vector<std::string> on;
  for (const AnimatorParameter& p : a.parameters)
    if (p.value) on.push_back(p.name);
  return on;
}
}  // namespace

// The wait is random, so one figure proves little. Each row runs 20 of them, notes the frame in
// which each first shows a true parameter, then checks the latest allowed time and the spread.
TEST_F(GenericAnimatorControllerTest, StartGestureAfterARandomWaitUpToDelay) {
  struct Row {
    const char* name;
    AnimationState state;
    float delay;
    const char* parameter;  // set in the end; nullptr: none
  };
  const Row rows[] = {
      {"idle sets nothing", AnimationState::idle, 1, nullptr},
      {"wave within 2 s", AnimationState::one_hand_wave, 2, "one_hand_wave"},
      {"victory within half a second", AnimationState::Victory, 0.5f, "Victory"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The fixture set-up runs again for each row, so the figures and timed calls of the row before
    // are gone before new ones are made.
    SetUp();
    std::vector<Animator*> crowd;
    for (int i = 0; i < 20; ++i) {
      GameObject* go = GameObject::Create("Worker");
      crowd.push_back(Figure(*go));
      auto* c = go->AddComponent<GenericAnimatorController>();
      c->animationstate = r.state;
      c->delay = r.delay;
    }
    // -1 means not set yet. Times start at one frame, so no real time can be mistaken for it.
    std::vector<float> setAt(crowd.size(), -1);
    // Runs a second past the longest allowed wait, so a gesture that comes late is still recorded
    // and fails on its time, and the idle row has time to prove that nothing comes.
    for (float t = kFrame; t < r.delay + 1; t += kFrame) {
      Frames(1);
      for (size_t i = 0; i < crowd.size(); ++i)
        if (setAt[i] < 0 && !TrueParameters(*crowd[i]).empty()) setAt[i] = t;
    }
    for (size_t i = 0; i < crowd.size(); ++i) {
      const std::vector<std::string> on = TrueParameters(*crowd[i]);
      if (!r.parameter) {
        EXPECT_TRUE(on.empty());
        continue;
      }
      EXPECT_EQ(on, std::vector<std::string>{r.parameter});
      // Times are seen only at the end of a frame, hence two frames of slack: with a delay of 2 s
      // the last gesture may show at 2.04 s.
      EXPECT_LE(setAt[i], r.delay + 2 * kFrame);
    }
    if (r.parameter) {  // spread over the range, not all at once
      const auto [first, last] = std::minmax_element(setAt.begin(), setAt.end());
      // For a delay of 2 s, one figure must gesture before 0.5 s and another after 1.5 s. With
      // evenly spread waits, 20 figures all miss the first quarter about 3 times in 1000 (0.75 to
      // the 20th), so a much smaller crowd would make this fail by chance.
      EXPECT_LT(*first, r.delay * 0.25f);
      EXPECT_GT(*last, r.delay * 0.75f);
    }
  }
}

// The starting values differ by row so that both halves of SetState show: what it clears and what
// it leaves alone.
TEST_F(GenericAnimatorControllerTest, SetStateClearsTheSixGesturesThenSetsOne) {
  struct Row {
    const char* name;
    const char* state;
    std::vector<std::string> on;
  };
  const Row rows[] = {
      {"a gesture", "Clapping", {"Clapping", "Custom"}},
      {"another parameter", "Custom", {"Custom"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    // The controller drives another object's animator.
    GameObject* body = GameObject::Create("Foreman");
    Animator* animator = Figure(*body);
    auto* c = GameObject::Create("Brain")->AddComponent<GenericAnimatorController>();
    c->animator = animator;
    Frames(1);
    // All six gestures start true. "Custom" starts true only in the row that expects two names,
    // where it must survive the clearing. In the other row it starts false, so finding it true
    // proves that SetState set it.
    for (AnimatorParameter& p : animator->parameters)
      p.value = p.name != std::string("Custom") || r.on.size() == 2;
    c->SetState(r.state);
    EXPECT_EQ(TrueParameters(*animator), r.on);
  }
}

// The state is a real gesture, not idle, so the missing timed call can only come from the missing
// animator.
TEST_F(GenericAnimatorControllerTest, WithoutAnimatorNothingIsScheduled) {
  auto* c = GameObject::Create("Statue")->AddComponent<GenericAnimatorController>();
  c->animationstate = AnimationState::Clapping;
  Frames(1);
  EXPECT_FALSE(c->IsInvoking("LateStart"));
  c->SetState("Clapping");  // no animator: nothing to set, nothing breaks
  // Longer than the default delay of 2 s, so a call scheduled by mistake would come due within the
  // test.
  Run(3);
}

// Only the middle angle may change: 20 + 100 after one second, while 10 and 5 stay. The turn adds
// up over many frames, hence a tolerance wider than the default of ExpectAngles.
TEST_F(AmbientTest, RotateSpinsAboutTheVerticalAtAHundredDegreesPerSecond) {
  Transform& beacon = Marker("Beacon", {0, 3, 0}, nullptr, {10, 20, 5});
  beacon.gameObject().AddComponent<Rotate>();
  Run(1);
  ExpectAngles(beacon.eulerAngles(), {10, 120, 5}, 0.1f);
  Run(2.5f);
  ExpectAngles(beacon.eulerAngles(), {10, 10, 5}, 0.1f);  // 20 + 350, once round
}

TEST_F(AmbientTest, PositionMapperKeepsTheFollowerOnTheTarget) {
  Transform& cart = Marker("Cart", {1, 0, 0});
  Transform& lamp = Marker("Lamp", {9, 9, 9}, nullptr, {0, 45, 0});
  auto* mapper = GameObject::Create("Mapper")->AddComponent<PositionMapper>();
  mapper->target = &cart;
  mapper->follower = &lamp;
  Frames(1);
  // Tolerance zero: the position is taken over exactly within the frame, with no easing towards
  // the target. The lamp's own 45 degree turn must survive, as checked below.
  ExpectNear(lamp.position(), {1, 0, 0}, 0);
  cart.SetPosition({4, 2, -1});
  Frames(1);
  ExpectNear(lamp.position(), {4, 2, -1}, 0);
  ExpectAngles(lamp.eulerAngles(), {0, 45, 0});

  // Without references: one error per field, and it stays idle.
  Log::ClearHistory();
  GameObject::Create("Lonely")->AddComponent<PositionMapper>();
  // Three frames, because an error repeated in every frame would then be counted three times
  // instead of once.
  Frames(3);
  EXPECT_EQ(Logged(LogLevel::Error, "/Lonely PositionMapper.target: required"), 1);
  EXPECT_EQ(Logged(LogLevel::Error, "/Lonely PositionMapper.follower: required"), 1);
}

// The test hears nothing; it watches isPlaying frame by frame. A change to true is a start, a
// change to false an end, and the time between them names the clip.
TEST_F(AmbientTest, RandomSoundsPlaysEveryClipOneToFiveSecondsApart) {
  struct Row {
    const char* name;
    int clips;
  };
  const Row rows[] = {{"three clips, the last one too", 3}, {"one clip", 1}, {"no clips", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Audio::UseSilentDevice();
    GameObject* go = GameObject::Create("Birds");
    auto* source = go->AddComponent<AudioSource>();
    auto* sounds = go->AddComponent<RandomSounds>();
    // Clip k lasts (k + 1) × 0.1 s, so a sound's length tells which clip played.
    for (int k = 0; k < r.clips; ++k)
      sounds->sounds.push_back(AudioClip::Tone("tweet", 0.1f * (k + 1), 440, 8000));
    Frames(1);
    // Neither value was set here: the component finds the source on its own object and sets its
    // blend during the first frame.
    EXPECT_EQ(sounds->audio.get(), source);
    EXPECT_FLOAT_EQ(source->spatialBlend, 0.99f);

    std::set<int> played;
    std::vector<float> starts;
    bool was = false;
    float startedAt = 0;
    // With gaps of at most 5 s, 200 s hold about 40 starts, comfortably above the 30 asked for
    // below. The longest clip lasts 0.3 s, less than the shortest gap of 1 s, so sounds never run
    // into each other and no start is missed.
    for (float t = kFrame; t < 200; t += kFrame) {
      Frames(1);
      const bool now = source->isPlaying();
      if (now && !was) {
        startedAt = t;
        starts.push_back(t);
      }
      // A sound seen for about 0.2 s gives 2, less one is clip 1. Rounding absorbs the error of a
      // frame, which is a fifth of the 0.1 s between clip lengths.
      if (!now && was) played.insert(static_cast<int>(std::lround((t - startedAt) / 0.1f)) - 1);
      was = now;
    }
    if (r.clips == 0) {
      EXPECT_TRUE(starts.empty());
      EXPECT_FALSE(sounds->IsInvoking("PlaySounds"));
      continue;
    }
    std::set<int> all;
    for (int k = 0; k < r.clips; ++k) all.insert(k);
    EXPECT_EQ(played, all);
    // An assertion, not an expectation, since the lines below index into starts.
    ASSERT_GT(starts.size(), 30u);
    EXPECT_GE(starts[0], 1 - kFrame);
    EXPECT_LE(starts[0], 5 + kFrame);
    // Both begin outside the range of 1 to 5 s, so the first gap replaces them.
    float shortest = 10, longest = 0;
    for (size_t i = 1; i < starts.size(); ++i) {
      shortest = std::min(shortest, starts[i] - starts[i - 1]);
      longest = std::max(longest, starts[i] - starts[i - 1]);
    }
    EXPECT_GE(shortest, 1 - kFrame);
    EXPECT_LE(longest, 5 + kFrame);
    EXPECT_LT(shortest, 2);  // the whole range is used
    EXPECT_GT(longest, 4);
  }
}

// The flag is raised before the first frame, so a value saved as true does not outlast the start.
TEST_F(AmbientTest, PonitIsClearedAtStart) {
  auto* point = GameObject::Create("Point")->AddComponent<Ponit>();
  point->Assigned = true;
  Frames(1);
  EXPECT_FALSE(point->Assigned);
}

// What scenes and buttons see: every helper by name, its fields in declared order with
// their defaults, its operations by name.
TEST_F(AmbientTest, HelpersAreReflectedWithTheirFieldsDefaultsAndOperations) {
  // A null default means that only the field's name and place are checked. The others are compared
  // as JSON text, so a string carries its quotes and an empty reference is null.
  struct Row {
    const char* type;
    std::vector<std::pair<const char*, const char*>> fields;  // name, default as JSON
    std::vector<const char*> operations;
  };
  const Row rows[] = {
      {"MoveToPosOnebyOne",
       {{"OtherTag", R"("Player")"},
        {"pos", "[]"},
        {"onAnimationComplete", nullptr},
        {"time", "1"},
        {"heightoffset", "1"},
        {"otherparent", "null"},
        {"counter", "0"}},
       {"Animate", "AnimationCompleted"}},
      {"MoveToPos",
       {{"pos", "[]"},
        {"pickable", "[]"},
        {"onAnimationComplete", nullptr},
        {"time", "1"},
        {"delay", "0"},
        {"delay_increment", "0.1"},
        {"parent_to_destory", "null"},
        {"otherparent", "null"}},
       {"Animate", "AnimationCompleted"}},
      {"OnTriggerAndCollision",
       {{"useTag", "false"},
        {"usefade", "false"},
        {"hide_otherobect", "false"},
        {"disble_collider", "true"},
        {"otherTag", R"("Player")"},
        {"onTrigger", R"("OnTriggerEnter")"},
        {"On_Trigger", nullptr}},
       {"OnTrigger", "EnableCollider"}},
      {"SetPositionRotation",
       {{"setPos", "false"},
        {"setRot", "false"},
        {"y_change", "false"},
        {"time", "1"},
        {"target", "null"},
        {"pos", "null"}},
       {"Set"}},
      {"SetTransform", {{"ignore_y", "false"}}, {"SetPos", "SetLocalPos", "SetRot", "SetLocalRot"}},
      {"GenericAnimatorController",
       {{"animator", "null"}, {"delay", "2"}, {"animationstate", R"("idle")"}},
       {"SetState", "LateStart"}},
      {"Rotate", {{"angle", nullptr}}, {}},
      {"PositionMapper", {{"target", "null"}, {"follower", "null"}}, {}},
      {"RandomSounds", {{"sounds", "[]"}, {"audio", "null"}}, {"PlaySounds"}},
      {"Ponit", {{"Assigned", "false"}}, {}},
      {"ReplacewithPrefab", {{"prefab", "null"}, {"ToReplace", "[]"}}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    const TypeInfo* type = TypeRegistry::Find(r.type);
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->isComponent);
    // No frame runs after this, so the fields still hold the defaults the component was created
    // with.
    Component* c = GameObject::Create("Probe")->AddComponent(*type);
    // Every component's "enabled" comes first.
    ASSERT_EQ(type->fields.size(), r.fields.size() + 1);
    // Shifted by one to skip "enabled": row field 0 is type field 1. The size check above keeps
    // the index in range, and makes an added or removed field fail.
    for (size_t i = 0; i < r.fields.size(); ++i) {
      const FieldInfo& f = type->fields[i + 1];
      EXPECT_EQ(f.name, r.fields[i].first);
      if (r.fields[i].second) {
        EXPECT_EQ(ToJson(f.get(type->fromComponent(c))), r.fields[i].second) << f.name;
      }
    }
    // Operations are looked up by name only, so an extra one does not fail here, unlike an extra
    // field.
    for (const char* op : r.operations) EXPECT_TRUE(type->HasOperation(op)) << op;
  }
}
