// Ease curves of the tween facility. Each maps the linear progress t of a tween (0 at
// its start, 1 at its end) to the eased progress used to mix its start and end values.
// Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1; Back and Elastic
// overshoot in between, so their eased progress leaves [0, 1].
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/Reflection.h"  // WORKSITE_ENUM: scenes name eases

namespace ws {

enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease every tween gets unless it sets another.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace ease_detail {

inline constexpr float kPi = 3.14159265358979323846f;
// Overshoot of the Back curves (about 10 % past the end value).
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = kBack * 1.525f;
// Period of the Elastic curves: three swings over the tween.
inline constexpr float kElastic = 2 * kPi / 3;
inline constexpr float kElasticInOut = 2 * kPi / 4.5f;

inline float OutBounce(float t) {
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

}  // namespace ease_detail

// Eased progress of `ease` at linear progress t; t outside [0, 1] is clamped.
// Always inlined: the tween update evaluates one ease per tween per frame.
[[gnu::always_inline]] inline float EaseProgress(Ease ease, float t) {
  using namespace ease_detail;
  // Pinned ends: several curves only come close to 0 or 1 in float arithmetic, and a
  // tween must land exactly on its end value.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;

    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);

    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 1 - t;
      return 1 - 4 * u * u * u;
    }

    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      float u = 1 - t;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      float u = 1 - t;
      return 1 - 8 * u * u * u * u;
    }

    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return (1 - std::cos(t * kPi)) / 2;

    case Ease::InExpo:
      return std::exp2(10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;

    case Ease::InBack:
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      }
      float u = 2 * t - 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }

    case Ease::InElastic:
      return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
      if (t < 0.5f)
        return -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2;
      return std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut) / 2 + 1;

    case Ease::InBounce:
      return 1 - ease_detail::OutBounce(1 - t);
    case Ease::OutBounce:
      return ease_detail::OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - ease_detail::OutBounce(1 - 2 * t)) / 2
                      : (1 + ease_detail::OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

}  // namespace ws

WORKSITE_ENUM(ws::Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart,
              OutQuart, InOutQuart, InSine, OutSine, InOutSine, InExpo, OutExpo, InOutExpo, InBack,
              OutBack, InOutBack, InElastic, OutElastic, InOutElastic, InBounce, OutBounce,
              InOutBounce)
