// The site buggy driven by its two axes in a headless world, one physics step per frame.
#include <gtest/gtest.h>

#include <cmath>

#include "game/machines/SiteBuggy.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace ws;

namespace {

constexpr float kStep = 0.02f;

struct SiteBuggyTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Physics::ResetSettings();
    Log::SetEchoToStderr(false);
    Audio::UseSilentDevice();
    SceneManager::CreateScene("Test");
  }
  void TearDown() override {
    Input::SetAxis("Vertical", 0);
    Input::SetAxis("Horizontal", 0);
    Engine::Reset();
  }
  static void Drive(float throttle, float steer, float seconds) {
    Input::SetAxis("Vertical", throttle);
    Input::SetAxis("Horizontal", steer);
    const int steps = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) Engine::Get().RunFrame(kStep);
  }
  // Signed heading in degrees, -180..180.
  static float Heading(const Transform& t) {
    const float y = t.eulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
};

}  // namespace

TEST_F(SiteBuggyTest, DrivesTurnsBrakesAndStaysInTheWorld) {
  struct Leg {
    float throttle, steer, seconds;
  };
  struct Row {
    const char* name;
    Vector3 start;
    std::vector<Leg> legs;
    Vector3 end;  // position, within tol
    float tol;
    float heading;  // degrees, within 1.5
    float speed;    // m/s at the end
  };
  const Row rows[] = {
      // 1.5 s to reach 6 m/s (4.5 m), then 0.5 s at 6 m/s (3 m).
      {"full gas north", {0, 0, 0}, {{1, 0, 2}}, {0, 0, 7.5f}, 0.15f, 0, 6},
      {"steering while standing turns nothing", {0, 0, 0}, {{0, 1, 1}}, {0, 0, 0}, 0, 0, 0},
      // The turn rate grows with speed up to 2 m/s (0.5 s): 15 + 30 degrees in the 1st s.
      {"gas and right: turns clockwise", {0, 0, 0}, {{1, 1, 1}}, {0.89f, 0, 1.78f}, 0.05f, 45, 4},
      // 4 m/s, braked to 0 in 0.5 s, then 0.5 s of reverse at 4 m/s².
      {"brake, then reverse", {0, 0, 0}, {{1, 0, 1}, {-1, 0, 1}}, {0, 0, 2.5f}, 0.15f, 0, -2},
      // Backwards at up to 2.5 m/s: 15 degrees in the first 0.5 s, then 60 per second.
      {"reversing with right steer turns the nose left",
       {0, 0, 0},
       {{-1, 1, 1.5f}},
       {1.79f, 0, -2.14f},
       0.05f,
       -75,
       -2.5f},
      {"coasting stops", {0, 0, 0}, {{1, 0, 2}, {0, 0, 1}}, {0, 0, 9.75f}, 0.15f, 0, 0},
      {"the edge of the world stops it", {0, 0, 18}, {{1, 0, 2}}, {0, 0, 20}, 1e-4f, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    GameObject* go = GameObject::Create("Buggy");
    go->transform().SetPosition(r.start);
    auto* buggy = go->AddComponent<SiteBuggy>();
    auto* engine = go->AddComponent<AudioSource>();
    engine->clip = AudioClip::Tone("hum", 1, 110, 8000);
    engine->loop = true;
    buggy->engine = engine;
    for (const Leg& leg : r.legs) Drive(leg.throttle, leg.steer, leg.seconds);
    const Vector3 at = go->transform().position();
    EXPECT_NEAR(at.x, r.end.x, r.tol);
    EXPECT_NEAR(at.z, r.end.z, r.tol);
    EXPECT_FLOAT_EQ(at.y, r.start.y);
    EXPECT_NEAR(Heading(go->transform()), r.heading, 1.5f);
    EXPECT_NEAR(buggy->speed(), r.speed, 0.05f);
    ASSERT_NE(go->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(go->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_EQ(engine->isPlaying(), r.speed != 0);
  }
}
