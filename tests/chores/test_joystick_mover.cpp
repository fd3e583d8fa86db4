// The painting rig's carrier: the stick's two axes move it over its parent's x-y plane
// at its speed, and the rectangle of limits holds it whatever the stick does.
#include <gtest/gtest.h>

#include "game/chores/JoystickMover.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

using namespace ws;

// Each row rebuilds the world, holds one stick position for a set time and compares the tool's
// local position. Frame times differ between rows, so the distance has to follow elapsed time, not
// the number of frames.
TEST(JoystickMover, AxesMoveTheToolInsideItsRectangle) {
  struct Row {
    const char* name;
    float h, v;     // axis values held
    float seconds;  // how long
    float dt;       // frame time
    Vector3 at;     // local position afterwards
  };
  // Expected positions start from (0, 0.5, 2) at speed 1.2: half deflection down for 0.4 s gives
  // 0.5 - 0.5 * 1.2 * 0.4 = 0.26. The diagonal moves 0.3 on both axes, so the stick vector is not
  // normalised. Five seconds would cover 6 units, far past either edge.
  const Row rows[] = {
      {"right at full speed", 1, 0, 0.5f, 1 / 60.0f, {0.6f, 0.5f, 2}},
      {"half deflection, half speed", 0, -0.5f, 0.4f, 1 / 30.0f, {0, 0.26f, 2}},
      {"diagonal", -1, 1, 0.25f, 1 / 80.0f, {-0.3f, 0.8f, 2}},
      {"stopped at the right edge", 1, 0, 5, 1 / 60.0f, {1.5f, 0.5f, 2}},
      {"stopped at the bottom edge", 0, -1, 5, 1 / 30.0f, {0, 0.2f, 2}},
      {"no stick, no motion", 0, 0, 1, 1 / 60.0f, {0, 0.5f, 2}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Engine::Reset();
    SceneManager::CreateScene("Test");
    GameObject* rig = GameObject::Create("Rig");
    // At x 10 the rig lies outside the -1.5 to 1.5 range, so clamping in world space would give a
    // visibly wrong local x.
    rig->transform().SetPosition({10, 0, 0});  // limits are in the parent's space
    GameObject* tool = GameObject::Create("Roller");
    tool->transform().SetParent(&rig->transform(), false);
    tool->transform().SetLocalPosition({0, 0.5f, 2});
    auto* mover = tool->AddComponent<JoystickMover>();
    mover->speed = 1.2f;
    mover->min = {-1.5f, 0.2f};
    mover->max = {1.5f, 2.5f};
    // This frame runs before the axes are set, so it takes no part in the timed movement.
    Engine::Get().RunFrame(r.dt);  // start
    Input::SetAxis("Horizontal", r.h);
    Input::SetAxis("Vertical", r.v);
    // The small margin absorbs rounding in the summed t; one extra frame at 1/60 s would add 0.02
    // and miss the 1e-3 tolerance.
    for (float t = 0; t < r.seconds - 1e-4f; t += r.dt) Engine::Get().RunFrame(r.dt);
    Input::SetAxis("Horizontal", 0);
    Input::SetAxis("Vertical", 0);
    const Vector3 p = tool->transform().localPosition();
    EXPECT_NEAR(p.x, r.at.x, 1e-3f);
    EXPECT_NEAR(p.y, r.at.y, 1e-3f);
    EXPECT_EQ(p.z, r.at.z) << "depth stays as the scene set it";
  }
  Engine::Reset();
}

TEST(JoystickMover, ItsSoundRunsWhileTheToolMoves) {
  Engine::Reset();
  SceneManager::CreateScene("Test");
  GameObject* tool = GameObject::Create("Roller");
  auto* source = tool->AddComponent<AudioSource>();
  source->clip = AudioClip::Tone("roll", 0.1f);
  // The 0.1 s clip is shorter than the ten moving frames below (about 0.17 s), so it must loop to
  // still be playing when checked.
  source->loop = true;
  auto* mover = tool->AddComponent<JoystickMover>();
  mover->sound = source;
  mover->max = {0.5f, 1};
  auto frames = [](int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(1 / 60.0f);
  };
  frames(2);
  EXPECT_FALSE(source->isPlaying()) << "the tool stands";
  Input::SetAxis("Horizontal", 1);
  frames(10);
  EXPECT_TRUE(source->isPlaying()) << "moving";
  // Forty frames in all would reach about 0.67, so the tool has already stood at the limit for
  // some frames while the stick is still pushed.
  frames(30);  // 0.5 s at 1 m/s: against the limit at x 0.5
  EXPECT_FLOAT_EQ(tool->transform().localPosition().x, 0.5f);
  EXPECT_FALSE(source->isPlaying()) << "held against a limit, the tool stands";
  // Pulling away from the limit is movement again, so the sound has to restart.
  Input::SetAxis("Horizontal", -1);
  frames(2);
  EXPECT_TRUE(source->isPlaying());
  Input::SetAxis("Horizontal", 0);
  frames(1);
  EXPECT_FALSE(source->isPlaying()) << "stick let go";
  Engine::Reset();
}
