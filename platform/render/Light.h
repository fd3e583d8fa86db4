// The directional light of a scene, with the ambient light and shadows it brings.
// The renderer uses one light: the enabled one with the highest intensity. Light
// travels along the transform's +z.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ws {

class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1;                    // multiplier of color
  Color ambient{0.38f, 0.40f, 0.46f, 1};  // added to every lit surface
  bool shadows = true;                    // casts a shadow map
  float shadowStrength = 0.8f;            // 0: no darkening, 1: shadowed parts get ambient only
  float shadowDistance = 50;              // metres from the camera that shadows reach

  // The light the scene is lit by now, or nullptr.
  static Light* main();
  Vector3 direction() const;  // world direction the light travels

  static void Reflect(TypeBuilder<Light>& t);

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace ws
