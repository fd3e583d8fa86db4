// Tween benchmarks: one update of 100,000 running float tweens (ours and the tweeny
// library side by side, same ease, same work per tween: step and store the value), and
// starting plus completing 10,000 tweens per frame. Heap allocations during the timed
// loops are counted through the replaced global operator new below.
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/tween/TweenSystem.h"

// ---- heap allocation counter (whole executable) ----
// Relaxed atomic: a few nanoseconds on top of each allocation, nothing elsewhere.
namespace {
std::atomic<long long> gHeapAllocations{0};

void* CountedAlloc(std::size_t size) {
  gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using ws::Tween;
using ws::TweenSystem;

constexpr float kStep = 0.016f;   // seconds per frame
constexpr int kStepMs = 16;       // the same frame for tweeny, which counts in ticks
constexpr float kLong = 1000.0f;  // seconds: no tween ends during a benchmark
constexpr int kLongMs = 1000000;

long long HeapAllocations() { return gHeapAllocations.load(std::memory_order_relaxed); }

// 100,000 out-quad float tweens, each writing its value through a setter.
void BM_TweenUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TweenSystem::Clear();
  std::vector<float> values(n);
  for (int i = 0; i < n; ++i) {
    float* v = &values[i];
    Tween::Float([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, kLong)
        .SetEase(ws::Ease::OutQuad);
  }
  TweenSystem::Update(kStep, kStep);  // starts them: start values read
  const long long before = HeapAllocations();
  for (auto _ : state) {
    TweenSystem::Update(kStep, kStep);
    benchmark::ClobberMemory();
  }
  state.counters["heap_allocs"] = static_cast<double>(HeapAllocations() - before);
  state.counters["tweens"] = TweenSystem::activeCount();
  benchmark::DoNotOptimize(values.data());
  TweenSystem::Clear();
}
BENCHMARK(BM_TweenUpdate)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_TweenyUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(n);
  for (int i = 0; i < n; ++i)
    tweens.push_back(tweeny::from(0.0f).to(1.0f).during(kLongMs).via(tweeny::easing::quadraticOut));
  std::vector<float> values(n);
  const long long before = HeapAllocations();
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) values[i] = tweens[i].step(kStepMs);
    benchmark::ClobberMemory();
  }
  state.counters["heap_allocs"] = static_cast<double>(HeapAllocations() - before);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenyUpdate)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One frame per iteration: start n tweens that end within the frame, then update, so
// each frame's tweens start, complete (running their completion action) and free their
// slots for the next frame's. 100 frames after a warm-up frame.
void BM_TweenCreateComplete(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TweenSystem::Clear();
  std::vector<float> values(n);
  long long completed = 0;
  auto frame = [&] {
    for (int i = 0; i < n; ++i) {
      float* v = &values[i];
      Tween::Float([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, kStep / 2)
          .OnComplete([&completed] { ++completed; });
    }
    TweenSystem::Update(kStep, kStep);
  };
  frame();  // warm-up: the pool grows to n slots once
  const long long before = HeapAllocations();
  for (auto _ : state) frame();
  state.counters["heap_allocs"] = static_cast<double>(HeapAllocations() - before);
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (completed != static_cast<long long>(state.iterations() + 1) * n)
    state.SkipWithError("not every tween completed in its frame");
  TweenSystem::Clear();
}
BENCHMARK(BM_TweenCreateComplete)->Arg(10000)->Iterations(100)->Unit(benchmark::kMicrosecond);

// The same frames with tweeny, for scale: each tween is built, stepped past its end and
// dropped.
void BM_TweenyCreateComplete(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(n);
  std::vector<float> values(n);
  const long long before = HeapAllocations();
  for (auto _ : state) {
    for (int i = 0; i < n; ++i)
      tweens.push_back(
          tweeny::from(values[i]).to(1.0f).during(kStepMs / 2).via(tweeny::easing::quadraticOut));
    for (int i = 0; i < n; ++i) values[i] = tweens[i].step(kStepMs);
    tweens.clear();
  }
  state.counters["heap_allocs"] = static_cast<double>(HeapAllocations() - before);
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenyCreateComplete)->Arg(10000)->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace
