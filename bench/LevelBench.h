// Shared set-up of the benchmarks that play a real level: the world a level template
// expects around it, and the counters and clean-up of a drawn-level benchmark.
#pragma once

#include <benchmark/benchmark.h>

namespace ws::bench {

// A fresh headless world with one empty scene, the gameplay camera (tagged
// "GamePlayCam") and the sun, into which a benchmark instances its level.
void OpenLevelWorld();

// Reports the frame rate and the renderer, then clears the world and closes the
// offscreen window the benchmark opened.
void CloseDrawnLevel(benchmark::State& state);

}  // namespace ws::bench
