/*
 * Turns linear tween progress into eased progress with one closed formula per curve. Progress at
 * or beyond either end returns early, so the formulas only have to be right strictly between 0 and
 * 1. In curves start slowly from t, Out curves are the same shapes mirrored from the end, and
 * InOut curves join a half-size copy of each at t = 0.5. The bounce family is built from one
 * piecewise helper.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace ws {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// Overshoot of the Back curves (about 10 % past the end value).
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Period of the Elastic curves: three swings over the tween.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Four parabolas of equal steepness. Each later piece shifts t to its own lowest point and adds
// the height there, so neighbours meet at 1: at t = 2/2.75 the second piece gives 7.5625 *
// (0.5/2.75)^2 + 0.75 = 0.25 + 0.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EaseProgress(Ease ease, float t) {
  // Pinned ends: several curves only come close to 0 or 1 in float arithmetic, and a
  // tween must land exactly on its end value.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;

    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);

    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 1 - t;
      return 1 - 4 * u * u * u;
    }

    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = 1 - t; return 1 - u * u * u * u; }
    case Ease::InOutQuart: {
      // The factor 8 brings the first half to 0.5 at the midpoint (8 * 0.0625), where the second
      // half takes over.
      if (t < 0.5f) return 8 * t * t * t * t;
      float u = 1 - t;
      return 1 - 8 * u * u * u * u;
    }

    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;

    // Near t = 0 this tends to 2^-10, about 0.001, so the start relies on the pinned ends.
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;

    // Negative until t reaches 1.70158 / 2.70158, about 0.63: the value backs away before it
    // advances.
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: { float u = t - 1; return 1 + u * u * ((kBack + 1) * u + kBack); }
    case Ease::InOutBack: {
      if (t < 0.5f) { float u = 2 * t; return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2; }
      float u = 2 * t - 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }

    case Ease::InElastic:
      // The offset 10.75 puts the sine at -1 when t = 1, so the negated product arrives at 1.
      return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
      if (t < 0.5f) return -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2;
      return std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut) / 2 + 1;

    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the named eases, which then behaves as Linear.
  return t;
}

}  // namespace ws
