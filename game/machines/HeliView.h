// The helicopter's follow view: every frame (LateUpdate, after the physics steps) the
// gameplay camera (the camera on the object tagged "GamePlayCam") is carried behind and
// above `target` along its heading and looks at a point ahead of and below it, so the
// helicopter, the load on its rope and the way ahead stay in view, above the on-screen
// controls at the bottom of the screen. The camera eases toward that pose (`follow` per second) so
// the view does not shake with each physics step; at the level's start, and when switched on
// again (a camera rig hands the camera back), it is put there at once.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ws {

class HeliView : public Component {
 public:
  Ref<Transform> target;  // the helicopter's body
  float distance = 18;    // metres behind the target, along its heading
  float height = 9;       // metres above the target
  float lookAhead = 6;    // metres ahead of the target that the camera looks at
  float lookBelow = 3;    // metres below the target that the camera looks at
  float follow = 4;       // per second: how fast the camera closes on its pose

  static void Reflect(TypeBuilder<HeliView>& t);

 private:
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;
  void Place(float blend);

  Ref<Transform> camera_;
  bool idle_ = false;
};

}  // namespace ws
