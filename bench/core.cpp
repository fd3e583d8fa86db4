// Engine overhead of the frame loop: 10,000 components with a per-frame update against
// a plain loop of 10,000 virtual calls, and 10,000 pending timed calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TimedCalls.h"

using namespace ws;

namespace {
class Spinner : public Component {
 public:
  float angle = 0;
  int ticks = 0;
  void Tick() { ++ticks; }
  static void Reflect(TypeBuilder<Spinner>& t) { t.Op("Tick", &Spinner::Tick); }
  void Update() override { angle += 1.5f; }
};

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
// Two implementations, so the compiler cannot turn the loop's virtual call into a
// guarded direct one (with a single known implementation it inlines the update and
// the "virtual loop" measures no call at all).
struct PlainSpinner : PlainBase {
  float angle = 0;
  void Update() override { angle += 1.5f; }
};
struct PlainSpinnerB : PlainBase {
  float angle = 0;
  void Update() override { angle += 1.5f; }
};

// Allocation counter shared with other benchmarks of this executable.
}  // namespace

WORKSITE_COMPONENT(Spinner)

static void BM_ComponentUpdate(benchmark::State& state) {
  Engine::Reset();
  SceneManager::CreateScene("Bench");
  const int n = static_cast<int>(state.range(0));
  std::vector<GameObject*> objects;
  for (int i = 0; i < n; ++i) GameObject::Create("S")->AddComponent<Spinner>();
  Time::SetTimeScale(0);  // no fixed steps: the frame is the update pass and bookkeeping
  Engine::Get().RunFrame(1.0f / 60);
  for (auto _ : state) Engine::Get().RunFrame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
  Engine::Reset();
}
BENCHMARK(BM_ComponentUpdate)->Arg(0)->Arg(10000);

static void BM_PlainVirtualLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<PlainBase>> items;
  for (int i = 0; i < n; ++i) {
    if (i < n / 2)
      items.push_back(std::make_unique<PlainSpinner>());
    else
      items.push_back(std::make_unique<PlainSpinnerB>());
  }
  std::vector<PlainBase*> list;
  for (auto& p : items) list.push_back(p.get());
  for (auto _ : state) {
    for (PlainBase* p : list) p->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

// 10,000 calls pending; each iteration fires the one due and schedules one more, so
// the queue stays at 10,000 (cost per call O(log n), no allocation once warm).
static void BM_TimedCalls(benchmark::State& state) {
  Engine::Reset();
  SceneManager::CreateScene("Bench");
  const int n = static_cast<int>(state.range(0));
  auto* s = GameObject::Create("S")->AddComponent<Spinner>();
  const OperationInfo* op = s->type().FindOperation("Tick", nullptr);
  TimedCalls calls;
  calls.Reserve(n + 16);
  for (int i = 0; i < n; ++i) calls.Schedule(*s, *op, 1.0 + i, 0);
  double now = 0;
  for (auto _ : state) {
    now += 1.0;
    calls.FireDue(now);
    calls.Schedule(*s, *op, now + n, 0);
  }
  state.counters["pending"] = static_cast<double>(calls.pending());
  state.SetItemsProcessed(state.iterations());
  Engine::Reset();
}
BENCHMARK(BM_TimedCalls)->Arg(10000);
