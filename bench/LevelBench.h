// Shared set-up of the benchmarks that play a real level: the world a level template
// expects around it, and the counters and clean-up of a drawn-level benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace ws::bench {

// A fresh headless world with one empty scene, the gameplay camera (tagged
// "GamePlayCam") and the sun, into which a benchmark instances its level.
void OpenLevelWorld();

// A fresh engine for the real game's scenes: an empty data folder (`folder`, under the
// temporary directory), the scene loaders and the game's build list.
void FreshGame(const char* folder);

// The real game in a fresh data folder (`folder`, under the temporary directory): the
// menus, then level `level` added on top as the loading adds it, before the start
// sequence (the menus still up, the gameplay camera off). False with `error` set when a
// scene did not load.
bool LoadGameLevel(int level, const char* folder, std::string& error);

// Reports the frame rate and the renderer, then clears the world and closes the
// offscreen window the benchmark opened.
void CloseDrawnLevel(benchmark::State& state);

}  // namespace ws::bench
