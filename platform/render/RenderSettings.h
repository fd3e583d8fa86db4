// Scene-wide drawing settings: sky colours and the lighting used when a scene has no
// light. Reset to the defaults by Engine::Reset.
#pragma once

#include "platform/core/Math.h"

namespace ws {

struct RenderSettings {
  Color skyZenith{0.32f, 0.55f, 0.85f, 1};   // straight up
  Color skyHorizon{0.78f, 0.86f, 0.93f, 1};  // at the horizon
  Color skyGround{0.42f, 0.40f, 0.37f, 1};   // below the horizon
  // Far world on the horizon of the gradient sky, all off by default: hills and a
  // city skyline as silhouettes (heights as slopes above the horizon, 0.05 is about
  // 3 degrees), and a glow around the sun (opposite the main light's direction).
  float hillHeight = 0;
  Color hillColor{0.40f, 0.52f, 0.45f, 1};
  float skylineHeight = 0;
  Color skylineColor{0.52f, 0.60f, 0.70f, 1};
  float sunGlow = 0;  // 0: no glow, 1: full
  // The hills and skyline are worked out only on the rows whose view rays can reach
  // their heights. Off: on every sky row (the same pixels, for tests and comparisons).
  bool farBandRowsOnly = true;
  Color sunColor{1.0f, 0.86f, 0.60f, 1};
  Color ambientWithoutLight{0.7f, 0.7f, 0.7f, 1};
  int shadowMapSize = 1024;  // texels per side of the shadow map
  // Meshes with a coarse stand-in draw it while their bounding sphere's radius on
  // screen is under this many pixels (0: never). At 16 px an eight-sided silhouette
  // is off by about a pixel.
  float coarseBelowPixels = 16;
  bool softShadows = false;  // four filtered shadow taps instead of one (costly without a GPU)
  // Casters that have stood still for kStillFramesToCache frames are kept in a cached
  // shadow map; each frame only the moving ones are drawn over a copy of it. Off: every
  // caster is drawn whenever the map is (the same pixels, for tests and comparisons).
  bool cacheStillShadows = true;
  static constexpr int kStillFramesToCache = 10;

  static RenderSettings& Get();
};

}  // namespace ws
