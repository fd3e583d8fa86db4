// Machines benchmarks: one frame of a working mobile crane (the template as levels use
// it), with all four axes held and a load on the hook: the crane's fixed step, the rope
// and hook in the physics step, the hook's contact callbacks and the rope line.
#include <benchmark/benchmark.h>

#include "game/machines/AttachOnCollision.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneFiles.h"

using namespace ws;

namespace {

void BM_MobileCraneFrame(benchmark::State& state) {
  if (Assets::Discover().empty()) return state.SkipWithError("no content folder");
  Engine::Reset();
  Physics::ResetSettings();
  Log::SetEchoToStderr(false);
  SceneFiles::Install();
  SceneManager::CreateScene("Bench");
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
  GameObject* crane = Instantiate("MobileCrane", Vector3(0), Quaternion(1, 0, 0, 0));
  if (!crane) return state.SkipWithError("the crane template did not build");
  auto* hook = crane->transform().Find("Hook")->gameObject().GetComponent<AttachOnCollision>();
  hook->tagToAttach = "Load";
  GameObject* load = GameObject::Create("Load");
  load->tag = "Load";
  load->transform().SetPosition(hook->transform().position() - Vector3(0, 1, 0));
  load->AddComponent<BoxCollider>()->size = {1, 1, 1};
  Engine::Get().RunFrame(0.02f);
  Engine::Get().RunFrame(0.02f);
  if (!hook->picked) return state.SkipWithError("the hook did not take the load");

  // Slew back and forth, luff, telescope and pay out / haul in, as a player does.
  int frame = 0;
  for (auto _ : state) {
    const float dir = (frame / 200) % 2 ? -1.0f : 1.0f;
    Input::SetAxis("MCBody", dir);
    Input::SetAxis("MCBoom", dir);
    Input::SetAxis("MCArm", -dir);
    Input::SetAxis("MCRope", dir);
    Engine::Get().RunFrame(0.02f);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations());
  Engine::Reset();
}
BENCHMARK(BM_MobileCraneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
