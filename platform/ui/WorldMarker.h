// A marker drawn over a world object by the world-marker overlay (an arrow or icon
// pointing out a load, a target, a vehicle). Show and Hide switch this marker; the
// overlay's render switch turns all of them off at once. A marker whose object is
// inactive is not drawn.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiAssets.h"

namespace ws {

class WorldMarker : public Component {
 public:
  SpritePtr sprite;  // none: a flat square in `color`
  Color color{1, 0.8f, 0.1f, 1};
  Vector2 size{48, 48};       // reference pixels
  Vector3 offset{0, 1, 0};    // metres above the object's origin (world axes)
  bool clampToScreen = true;  // off-screen markers stick to the screen edge
  bool visible = true;        // Show/Hide
  Color outline{0, 0, 0, 0};  // drawn behind, `outlineWidth` larger all round; alpha 0: none
  float outlineWidth = 3;     // reference pixels
  float pulse = 0;            // size swing, as a share of `size` (0.1: +-10 %)
  float pulsePeriod = 1.2f;   // seconds of real time per swing, so it pulses on pause too

  void Show() { visible = true; }
  void Hide() { visible = false; }

  // Every marker that is enabled and active.
  static const std::vector<WorldMarker*>& All();

  static void Reflect(TypeBuilder<WorldMarker>& t);

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ws
