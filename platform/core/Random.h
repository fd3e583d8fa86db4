// Engine random numbers: one generator for the whole game, seeded with a fixed default
// so that headless runs repeat exactly; --seed N (InitState) picks another sequence.
// The generator and the mapping to ranges are our own, so a seed gives the same
// numbers on every platform and compiler.
#pragma once

#include <cstdint>

namespace ws::Random {

inline constexpr uint32_t kDefaultSeed = 12345;

void InitState(uint32_t seed);

// A float in [0, 1], both ends included.
float value();
// A float in [min, max], both ends included (either order of the ends).
float Range(float min, float max);
// An int in [min, maxExclusive); min when maxExclusive <= min.
int Range(int min, int maxExclusive);

}  // namespace ws::Random
