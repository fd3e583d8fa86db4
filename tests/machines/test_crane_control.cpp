// The tower crane in a tiny headless world: a slewing part, a trolley between two stops
// 10 m apart on a jib, a rope, and script axes; frames of a fixed length.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/machines/CraneControl.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRope.h"

using namespace ws;

namespace {

// Fifty of these frames make one second, so a rate of r per second changes its value by r / 50 in
// a frame. The frame counts behind the expected values below rest on this length.
constexpr float kFrame = 0.02f;

// Each test starts with a crane that is wired up but has not run a frame, so a test can still
// clear a reference or switch the crane off before its first frame. A new SetUp replaces the whole
// world, and pointers kept from before it must not be used.
struct CraneControlTest : ::testing::Test {
  CraneControl* crane = nullptr;
  Transform *slew = nullptr, *trolley = nullptr, *in = nullptr, *out = nullptr;
  PhysicsRope* rope = nullptr;

  // The table tests call this again for each row, so it has to work from whatever state the last
  // row left, which is why Engine::Reset comes first. The rows count on held axis values being
  // gone as well: the trolley rows run one frame before setting an input and expect exactly 0.5
  // afterwards.
  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    Log::SetEchoToStderr(false);
    SceneManager::CreateScene("Test");
    GameObject* root = GameObject::Create("Crane");
    slew = &Child(root->transform(), "Slew");
    slew->SetLocalPosition({0, 30, 0});
    in = &Child(*slew, "InStop");
    in->SetLocalPosition({0, 0, 2});
    out = &Child(*slew, "OutStop");
    out->SetLocalPosition({0, 0, 12});
    // Left at the slewing part's origin, 2 m short of the inner stop. Tests can therefore tell a
    // trolley the crane has placed from one it has not touched.
    trolley = &Child(*slew, "Trolley");
    rope = trolley->gameObject().AddComponent<PhysicsRope>();
    rope->length = 1;
    rope->extensibleLength = 20;

    crane = root->AddComponent<CraneControl>();
    crane->craneRotationObject = slew;
    crane->trollyObject = trolley;
    crane->trollyInStop = in;
    crane->trollyOutStop = out;
    crane->clipRope = AudioClip::Tone("rope", 2);
    crane->clipCrane = AudioClip::Tone("crane", 2);
    crane->clipTrolly = AudioClip::Tone("trolly", 2);
    crane->ropecontroll = "TCRope";
    crane->Rope = rope;
    // The two speeds differ so that the rope test can tell hauling in at 4 - 1 = 3 m/s from
    // hauling in at either speed alone.
    crane->RopeExtensionSpeed = 4;
    crane->RopeShortenSpeed = 1;
  }
  void TearDown() override { Engine::Reset(); }

  static Transform& Child(Transform& parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent, false);
    return go->transform();
  }
  static void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(dt);
  }
  // Rounds instead of truncating, because a float quotient may land just below a whole number and
  // a cast would then lose a frame. For example, 2.34 s at 0.02 s gives 117 frames.
  static int FramesIn(float seconds, float dt = kFrame) {
    return static_cast<int>(std::lround(seconds / dt));
  }
  // The slewing part's heading, signed degrees.
  float Heading() const {
    // Maps the upper half of the turn to negative values, so 350 becomes -10 and small turns
    // either way can be compared around 0.
    const float y = slew->localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
  // Works from the world positions of the stops, so the result turns with the jib. With the stops
  // at 2 m and 12 m, position 0.5 lies 7 m out from the slewing axis.
  Vector3 TrolleyPlace(float position) const {
    return in->position() + (out->position() - in->position()) * position;
  }
};

struct Phase {
  float input;
  float seconds;
};

TEST_F(CraneControlTest, SlewingAcceleratesOnlyAtFullInputAndDampsPerFrame) {
  // Ten frames of damping from top speed: 7 x 0.985^10 is about 6.02 degrees per second.
  const float damped10 = 7 * std::pow(0.985f, 10);
  struct Row {
    const char* name;
    float dt;  // frame length
    std::vector<Phase> phases;
    float velocity;  // degrees per second at the end
  };
  // At 3 per s² a 0.02 s frame adds 0.06, so 100 frames give 6, and 117 frames would give 7.02,
  // which is capped at 7. The last row uses 0.01 s frames: its ten released frames last half as
  // long as in the rows above but must lose the same speed.
  const Row rows[] = {
      {"+1 for 2 s: 3 per s², toward negative angles", kFrame, {{1, 2}}, -6},
      {"+1 for 2.34 s: at the top speed", kFrame, {{1, 2.34f}}, -7},
      {"+1 for 10 s: no faster", kFrame, {{1, 10}}, -7},
      {"-1 for 10 s: the other way", kFrame, {{-1, 10}}, 7},
      {"released for 10 frames", kFrame, {{1, 5}, {0, 10 * kFrame}}, -damped10},
      {"0.9 damps like a release", kFrame, {{1, 5}, {0.9f, 10 * kFrame}}, -damped10},
      {"-0.9 damps like a release", kFrame, {{-1, 5}, {-0.9f, 10 * kFrame}}, damped10},
      {"0.9 from rest stays at rest", kFrame, {{0.9f, 3}}, 0},
      {"damping is per frame, not per second", 0.01f, {{1, 5}, {0, 10 * 0.01f}}, -damped10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    // Each frame adds the velocity read after that frame, which matches a crane that updates its
    // speed first and then turns by the new value. Adding the velocity from before the frame would
    // leave the sum one frame behind.
    float angle = 0;  // integrated from the velocity the crane reports
    for (const Phase& p : r.phases) {
      Input::SetAxis("MCLR", p.input);
      for (int i = 0; i < FramesIn(p.seconds, r.dt); ++i) {
        Frames(1, r.dt);
        // Checked on each frame rather than at the end, so a brief overshoot of the top speed
        // cannot hide behind a correct final value.
        ASSERT_LE(std::abs(crane->rotationVelocityNow()), 7 + 1e-5f);
        angle += crane->rotationVelocityNow() * r.dt;
      }
    }
    EXPECT_NEAR(crane->rotationVelocityNow(), r.velocity, 1e-3);
    // The part turned about its own y by velocity x dt every frame.
    EXPECT_NEAR(std::remainder(Heading() - angle, 360.0f), 0, 0.01);
  }
}

TEST_F(CraneControlTest, TrolleyTopSpeedAccelerationAndDeadStops) {
  // From mid-jib (0.5); a = 0.3 span/s², top speed 0.7 span/s.
  struct Row {
    const char* name;
    std::vector<Phase> phases;
    float position;  // 0 inner .. 1 outer
    float velocity;  // spans per second
    float tol;
  };
  // The factor 1275 is 1 + 2 + ... + 50: in frame n the speed is n x 0.3 x 0.02, so one second
  // covers 0.3 x 0.0004 x 1275 = 0.153 span and ends at 0.653 going outward. In the last row the
  // speed is damped before the move, hence a geometric series whose first term already carries
  // 0.985; it adds about 0.055 span.
  const Row rows[] = {
      {"-1 for 1 s: outward at 0.3 per s²",
       {{-1, 1}},
       0.5f + 0.3f * kFrame * kFrame * 1275,
       0.3f,
       1e-4f},
      {"+1 for 1 s: inward", {{1, 1}}, 0.5f - 0.3f * kFrame * kFrame * 1275, -0.3f, 1e-4f},
      // 117 frames to reach 0.7 (0.8144 span), then 8 frames at 0.7 (0.112).
      {"out to the stop, then +1 for 2.5 s: 0.7 span per s",
       {{-1, 5}, {1, 2.5f}},
       0.0596f,
       -0.7f,
       2e-3f},
      {"-1 for 5 s: dead at the outer stop", {{-1, 5}}, 1, 0, 0},
      {"+1 for 5 s: dead at the inner stop", {{1, 5}}, 0, 0, 0},
      {"at the stop and released: stays", {{-1, 5}, {0, 1}}, 1, 0, 0},
      {"-0.9 after 1 s at -1 damps",
       {{-1, 1}, {-0.9f, 10 * kFrame}},
       0.5f + 0.3f * kFrame * kFrame * 1275 +
           0.3f * kFrame * 0.985f * (1 - std::pow(0.985f, 10)) / (1 - 0.985f),
       0.3f * std::pow(0.985f, 10),
       1e-4f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    // One frame without input lets the crane put the trolley at mid-jib, the start that the
    // expected positions assume.
    Frames(1);
    ASSERT_FLOAT_EQ(crane->trollyPositionNow(), 0.5f);
    for (const Phase& p : r.phases) {
      Input::SetAxis("MCUD", p.input);
      for (int i = 0; i < FramesIn(p.seconds); ++i) {
        const float before = crane->trollyPositionNow();
        Frames(1);
        // The limit is 0.014 span per frame and holds at the stops as well, so the trolley may not
        // snap to an end from further away.
        ASSERT_LE(std::abs(crane->trollyPositionNow() - before), 0.7f * kFrame + 1e-6f);
      }
    }
    // The rows that end at a stop have a tolerance of 0, so the position there must be exactly 0
    // or 1, not merely close.
    EXPECT_NEAR(crane->trollyPositionNow(), r.position, r.tol);
    EXPECT_NEAR(crane->trollyVelocityNow(), r.velocity, 1e-4);
    // Position is in spans and distance in metres, so the tolerance is multiplied by the 10 m
    // span; the extra 1e-4 allows for float error in the world positions.
    EXPECT_NEAR(glm::distance(trolley->position(), TrolleyPlace(r.position)), 0, 10 * r.tol + 1e-4);
  }
}

TEST_F(CraneControlTest, TrolleyFollowsTheStopsAsTheJibSlews) {
  Input::SetAxis("MCLR", -1);
  // Top speed comes after 117 of the 150 frames, and the heading ends near 12.9 degrees. At 7 m
  // out that moves the trolley about 1.6 m in x, well past the 0.5 checked below.
  Frames(FramesIn(3));
  EXPECT_GT(Heading(), 5);
  EXPECT_NEAR(glm::distance(trolley->position(), TrolleyPlace(0.5f)), 0, 1e-4);
  EXPECT_GT(trolley->position().x, 0.5f);  // turned off the +z line
}

TEST_F(CraneControlTest, SoundsStartOnlyAtFullInputAndAreNeverStopped) {
  struct Row {
    const char* name;
    const char* axis;
    float value;
    int playing;  // 0 rope, 1 slewing, 2 trolley, -1 none
  };
  const Row rows[] = {
      {"slew +1", "MCLR", 1, 1},
      {"slew -1", "MCLR", -1, 1},
      {"slew 0.9", "MCLR", 0.9f, -1},
      {"trolley -1", "MCUD", -1, 2},
      {"trolley +1", "MCUD", 1, 2},
      {"rope sound on Vertical -1", "Vertical", -1, 0},
      {"rope sound on Vertical +1", "Vertical", 1, 0},
      {"Vertical 0.9", "Vertical", 0.9f, -1},
      // The rope axis moves the rope, but its sound belongs to "Vertical".
      {"the rope axis itself", "TCRope", 1, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Frames(1);
    Input::SetAxis(r.axis, r.value);
    Frames(5);
    Input::SetAxis(r.axis, 0);
    // With the 5 frames above this makes 0.6 s, well inside the 2 s clips, so a source that is
    // silent here was either not started or was cut off.
    Frames(FramesIn(0.5f));  // released: a started clip plays on to its end
    // The order must match the numbering in Row::playing. A value of -1 equals no index, so such a
    // row requires all three sources to be silent.
    AudioSource* sources[] = {crane->ropeSource(), crane->craneSource(), crane->trollySource()};
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(sources[i], nullptr);
      EXPECT_EQ(sources[i]->isPlaying(), i == r.playing) << "source " << i;
    }
  }
}

TEST_F(CraneControlTest, RopeMovesAtFullInputHaulsInAtTheDifferenceAndIsClampedInTheStep) {
  struct Row {
    const char* name;
    float input;  // after 1 s of paying out (demand 4 m)
    float seconds;
    float extension;  // the rope's, metres
  };
  // Each row starts from 4 m, which is 50 frames of 0.08 m. Hauling in for 1 s leaves 4 - 3 = 1;
  // for 3 s it would reach -5 and is held at 0; paying out for 10 s would reach 44 and is held at
  // 20.
  const Row rows[] = {
      {"+1 pays out at 4 m/s", 1, 1, 8},
      {"0.99 moves nothing", 0.99f, 1, 4},
      {"-0.99 moves nothing", -0.99f, 1, 4},
      {"-1 hauls in at 4 - 1 m/s", -1, 1, 1},
      {"-1 for 3 s: stops at 0", -1, 3, 0},
      {"+1 for 10 s: stops at the extensible length", 1, 10, 20},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    rope->extension = 3;  // as built
    Frames(1);
    EXPECT_FLOAT_EQ(rope->currentExtension(), 0);  // the first step hauls in
    Input::SetAxis("TCRope", 1);
    Frames(FramesIn(1));
    Input::SetAxis("TCRope", r.input);
    Frames(FramesIn(r.seconds));
    Input::SetAxis("TCRope", 0);
    Frames(1);  // the last frame's demand reaches the rope in the next step
    EXPECT_NEAR(rope->currentExtension(), r.extension, 1e-3);
    // The crane's own figure must stop at the limits too. If it ran on to 44 m, hauling in would
    // have no effect until it came back under 20.
    EXPECT_NEAR(crane->ropeExtension(), r.extension, 1e-3);
  }
}

TEST_F(CraneControlTest, DisabledCraneIgnoresItsControlsButItsRopeFollowsTheDemand) {
  // Demand 2 m, then switch the crane off.
  Input::SetAxis("TCRope", 1);
  // 25 frames of 0.08 m make the 2 m. The rope axis stays at 1 after the crane is switched off, so
  // a crane that still listened would reach 6 m in the next second.
  Frames(FramesIn(0.5f));
  crane->enable = false;
  Input::SetAxis("MCLR", 1);
  Input::SetAxis("MCUD", -1);
  Input::SetAxis("Vertical", 1);
  Frames(FramesIn(1));
  EXPECT_NEAR(rope->currentExtension(), 2, 1e-3);  // demanded before, applied since
  EXPECT_NEAR(crane->ropeExtension(), 2, 1e-3);    // nothing demanded while off
  rope->extension = 0.5f;                          // the load pulled it, or a level moved it
  Frames(1);
  EXPECT_NEAR(rope->currentExtension(), 2, 1e-3);

  // Off from the start: the trolley stays at the inner stop, nothing turns or sounds.
  SetUp();
  // Set before the first frame, so the trolley is not moved to mid-jib as in the enabled case.
  crane->enable = false;
  Input::SetAxis("MCLR", 1);
  Input::SetAxis("MCUD", -1);
  Input::SetAxis("Vertical", 1);
  Frames(FramesIn(2));
  // The trolley was created 2 m away from this stop, so finding it here shows that the crane
  // places it even while switched off.
  EXPECT_NEAR(glm::distance(trolley->position(), in->position()), 0, 1e-5);
  EXPECT_NEAR(Heading(), 0, 1e-5);
  EXPECT_FALSE(crane->ropeSource()->isPlaying());
  EXPECT_FALSE(crane->craneSource()->isPlaying());
  EXPECT_FALSE(crane->trollySource()->isPlaying());
  bool logged = false;
  for (const LogEntry& e : Log::History()) logged |= e.text == "setting rope pos";
  EXPECT_TRUE(logged);
}

TEST_F(CraneControlTest, WithoutARopeTheCraneStillSlewsAndRunsItsTrolley) {
  // The rope component stays in the scene and the crane merely loses its reference, so the zero
  // extension below shows that the crane does not look for a rope by itself.
  crane->Rope = nullptr;  // optional
  Log::ClearHistory();
  Input::SetAxis("MCLR", -1);
  Input::SetAxis("MCUD", -1);
  Input::SetAxis("TCRope", 1);
  Frames(FramesIn(1));
  // One second from rest turns the part by 0.06 x 0.02 x 1275 = 1.53 degrees and brings the
  // trolley to 0.653, so both bounds leave some room.
  EXPECT_GT(Heading(), 1);
  EXPECT_GT(crane->trollyPositionNow(), 0.6f);
  EXPECT_FLOAT_EQ(rope->currentExtension(), 0);
  for (const LogEntry& e : Log::History()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

TEST_F(CraneControlTest, MissingPartsLogOneErrorEachAndLeaveTheCraneIdle) {
  crane->craneRotationObject = nullptr;
  crane->trollyOutStop = nullptr;
  Log::ClearHistory();
  Input::SetAxis("MCLR", 1);
  Input::SetAxis("MCUD", -1);
  // The rope itself is present here. Its zero extension at the end shows that a missing part
  // elsewhere stops the whole crane, not just the motion that needs the part.
  Input::SetAxis("TCRope", 1);
  Frames(FramesIn(1));
  int errors = 0;
  for (const LogEntry& e : Log::History())
    if (e.level == LogLevel::Error) {
      ++errors;
      EXPECT_NE(e.text.find("/Crane"), std::string::npos) << e.text;
    }
  // Two references are empty and 50 frames have run, so a count of 2 also means that the errors
  // are not repeated each frame.
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(trolley->localPosition(), Vector3(0, 0, 0));
  EXPECT_FLOAT_EQ(rope->currentExtension(), 0);
}

}  // namespace
