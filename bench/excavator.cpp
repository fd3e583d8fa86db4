// Excavator benchmark: one frame of level 7 in the middle of its mission, built from its
// template as the game does (the excavator with its stretched cylinders, the spoil heap
// of dynamic clods, the first truck with a bucketful already in its bed). The excavator
// keeps working through the loop: dig into the heap, raise and swing over the truck,
// swing back, over and over, so the joints, the bucket's contacts, the clods' physics
// and the rods all run every frame. Headless: no drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "game/machines/ExcavatorControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneLoader.h"

using namespace ws;

namespace {

constexpr float kFrame = 1.0f / 60;

// One work cycle of about 11 s, as the level's solution plays it: the input for each
// moment of the cycle.
void Cycle(float t) {
  const bool dig = t < 4.7f;
  const bool raise = t >= 4.8f && t < 9.5f;
  const bool slewOut = t >= 4.8f && t < 6.8f;
  const bool slewBack = t >= 9.6f && t < 11.6f;
  Input::SetAxis("ExcvatorArm", dig || t >= 10.6f ? -1.0f : raise ? 1.0f : 0.0f);
  Input::SetAxis("ExcvatorBody", slewOut ? -1.0f : slewBack ? 1.0f : 0.0f);
}

void BM_ExcavatorLevel07Frame(benchmark::State& state) {
  if (chdir(WORKSITE_SOURCE_DIR) != 0) return state.SkipWithError("no source folder");
  Engine::Reset();
  Physics::ResetSettings();
  Log::SetEchoToStderr(false);
  SceneLoader::Install();
  SceneManager::CreateScene("Bench");
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
  GameObject* level = Instantiate("Level07", Vector3(0), Quaternion(1, 0, 0, 0));
  if (!level) return state.SkipWithError("the level 7 template did not build");
  Transform* bed = level->transform().Find("Site/Truck1/Bed");
  const int bedParts = bed ? bed->childCount() : 0;

  // Mid-mission: one full cycle puts the first bucketful into the truck.
  float t = 0;
  for (; t < 11.0f; t += kFrame) {
    Cycle(t);
    Engine::Get().RunFrame(kFrame);
  }
  if (!bed || bed->childCount() != bedParts + 1)
    return state.SkipWithError("the first bucketful did not reach the truck");

  for (auto _ : state) {
    Cycle(t);
    Engine::Get().RunFrame(kFrame);
    t += kFrame;
    if (t >= 11.7f) t = 0;  // (the cycle ends over the heap, where it starts)
  }
  state.SetItemsProcessed(state.iterations());
  Engine::Reset();
}
BENCHMARK(BM_ExcavatorLevel07Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
