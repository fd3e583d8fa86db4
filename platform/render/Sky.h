// The look of a scene's gradient sky (cameras that clear with Skybox): its three
// colours and the far world on its horizon (hills, a skyline, the sun's glow). While
// enabled it sets RenderSettings; disabled or destroyed, the sky goes back to the
// defaults. One at a time: the last one enabled wins.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ws {

class Sky : public Component {
 public:
  Color zenith{0.32f, 0.55f, 0.85f, 1};   // straight up
  Color horizon{0.78f, 0.86f, 0.93f, 1};  // at the horizon
  Color ground{0.42f, 0.40f, 0.37f, 1};   // below the horizon: the far land
  float hillHeight = 0;                   // slope above the horizon of the tallest hills
  Color hillColor{0.40f, 0.52f, 0.45f, 1};
  float skylineHeight = 0;  // slope of the tallest buildings
  Color skylineColor{0.52f, 0.60f, 0.70f, 1};
  float sunGlow = 0;  // 0..1, around the sun opposite the main light
  Color sunColor{1.0f, 0.86f, 0.60f, 1};

  static void Reflect(TypeBuilder<Sky>& t);

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ws
