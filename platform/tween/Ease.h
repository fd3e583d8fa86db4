// Ease curves of the tween facility. Each maps the linear progress t of a tween (0 at
// its start, 1 at its end) to the eased progress used to mix its start and end values.
// Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1; Back and Elastic
// overshoot in between, so their eased progress leaves [0, 1].
#pragma once

#include <cstdint>

#include "platform/core/Reflection.h"  // WORKSITE_ENUM: scenes name eases

namespace ws {

enum class Ease : uint8_t {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The ease every tween gets unless it sets another.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress of `ease` at linear progress t; t outside [0, 1] is clamped.
float EaseProgress(Ease ease, float t);

}  // namespace ws

WORKSITE_ENUM(ws::Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
              InQuart, OutQuart, InOutQuart, InSine, OutSine, InOutSine, InExpo, OutExpo,
              InOutExpo, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic,
              InBounce, OutBounce, InOutBounce)
