// Physics benchmarks: a busy step with our bookkeeping around Bullet, and texture-
// coordinate ray casts against a dense mesh.
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsRope.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"

using namespace ws;

namespace {

GameObject* Box(const char* name, Vector3 at, Vector3 size, bool trigger, bool body) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition(at);
  auto* c = go->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  if (body) go->AddComponent<Rigidbody>();
  return go;
}

// 200 dynamic boxes resting on a ground, 20 trigger zones over them (about 120 box-zone
// overlaps, each reporting stay to both sides every step), and one 30-segment rope with
// a 100 kg hook. Reports the whole step (sync, Bullet, write back, contacts and their
// callbacks) and the share spent outside Bullet. Argument 0: the resting boxes fall
// asleep as they would in a level; 1: they are kept awake, so Bullet solves every contact.
void BM_PhysicsStep(benchmark::State& state) {
  const bool awake = state.range(0) != 0;
  Engine::Reset();
  Physics::ResetSettings();
  SceneManager::CreateScene("Bench");
  Box("Ground", {0, -0.5f, 0}, {200, 1, 200}, false, false);
  for (int i = 0; i < 200; ++i) {
    GameObject* crate =
        Box("Crate", {(i % 20) * 1.5f - 15, 0.5f, (i / 20) * 1.5f - 7.5f}, {1, 1, 1}, false, true);
    if (awake) crate->GetComponent<Rigidbody>()->sleepThreshold = 0;
  }
  for (int i = 0; i < 20; ++i)
    Box("Zone", {(i % 10) * 3.0f - 15, 0.5f, (i / 10) * 3.0f - 7.5f}, {2, 2, 2}, true, false);
  GameObject* crane = GameObject::Create("Crane");
  crane->transform().SetPosition({0, 30, 20});
  GameObject* hook = Box("Hook", {2, 20, 20}, {0.5f, 0.5f, 0.5f}, false, true);
  hook->GetComponent<Rigidbody>()->mass = 100;
  auto* rope = crane->AddComponent<PhysicsRope>();
  rope->load = hook->GetComponent<Rigidbody>();
  rope->segments = 30;
  PhysicsScene& physics = PhysicsScene::Get();
  for (int i = 0; i < 100; ++i) Engine::Get().RunFrame(0.02f);  // settle

  double total = 0, inside = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    physics.Step(0.02f);
    physics.DeliverContacts();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    inside += physics.lastBulletSeconds();
  }
  state.counters["outside_share"] = total > 0 ? (total - inside) / total : 0;
  {
    std::string d = Physics::Dump();
    int trig = 0, coll = 0;
    for (size_t at = 0; (at = d.find("contact ", at)) != std::string::npos; ++at)
      (d.compare(at, 15, "contact trigger") == 0 ? trig : coll)++;
    state.counters["trigger_pairs"] = trig;
    state.counters["collision_pairs"] = coll;
  }
  state.counters["bullet_share"] = total > 0 ? inside / total : 0;
  Engine::Reset();
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 10,000 downward ray casts per iteration against a 5,000-triangle plane with texture
// coordinates, through the public Physics::Raycast.
void BM_UvRaycast(benchmark::State& state) {
  Engine::Reset();
  Physics::ResetSettings();
  SceneManager::CreateScene("Bench");
  GameObject* surface = GameObject::Create("Surface");
  auto mesh = Mesh::Plane(10, 50);  // 50 x 50 cells, two triangles each
  surface->AddComponent<MeshCollider>()->sharedMesh = mesh;
  Engine::Get().RunFrame(0.02f);
  state.counters["triangles"] = static_cast<double>(mesh->triangleCount());
  constexpr int kCasts = 10000;
  uint32_t seed = 7;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < kCasts; ++i) {
      RaycastHit hit;
      Vector3 from((next() - 0.5f) * 9.9f, 1, (next() - 0.5f) * 9.9f);
      hits += Physics::Raycast(from, {0, -1, 0}, hit, 2);
      benchmark::DoNotOptimize(hit.textureCoord);
    }
  }
  state.counters["per_cast"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCasts,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["hit_share"] =
      static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kCasts);
  Engine::Reset();
}
BENCHMARK(BM_UvRaycast)->Unit(benchmark::kMillisecond);

}  // namespace
