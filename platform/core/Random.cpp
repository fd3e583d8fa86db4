#include "platform/core/Random.h"

#include <algorithm>

namespace ws::Random {
namespace {

// xoshiro128** (public-domain generator): small state, fast, good statistics; the
// state is filled from the seed by splitmix64 so nearby seeds give unrelated streams.
struct Generator {
  uint32_t s[4];

  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  void Seed(uint32_t seed) {
    uint64_t z = seed;
    for (int i = 0; i < 4; i += 2) {
      z += 0x9E3779B97F4A7C15ull;
      uint64_t x = z;
      x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
      x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
      x ^= x >> 31;
      s[i] = uint32_t(x);
      s[i + 1] = uint32_t(x >> 32);
    }
  }

  uint32_t Next() {
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};

Generator& G() {
  static Generator g = [] {
    Generator fresh{};
    fresh.Seed(kDefaultSeed);
    return fresh;
  }();
  return g;
}

}  // namespace

void InitState(uint32_t seed) { G().Seed(seed); }

float value() {
  // 24 random bits over 2^24 - 1: both 0 and 1 are reachable, and the division of two
  // exactly representable values rounds correctly, so the top value is exactly 1.
  return float(G().Next() >> 8) / 16777215.0f;
}

float Range(float min, float max) {
  const float lo = std::min(min, max);
  const float hi = std::max(min, max);
  // Rounding of min + span * t may step just past an end; keep inside.
  return std::clamp(min + (max - min) * value(), lo, hi);
}

int Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint32_t span = uint32_t(int64_t(maxExclusive) - int64_t(min));
  // Multiply-and-reject (no modulo bias): keep only draws whose low part is not in the
  // short first stretch that would favour some results.
  uint64_t m = uint64_t(G().Next()) * span;
  if (uint32_t(m) < span) {
    const uint32_t threshold = uint32_t(-span) % span;
    while (uint32_t(m) < threshold) m = uint64_t(G().Next()) * span;
  }
  return int(int64_t(min) + int64_t(m >> 32));
}

}  // namespace ws::Random
