// One rotor of the helicopter: spins its object about a local axis at RotarSpeed
// degrees per second (every frame, Update) and fades the blur disc in above 1000 and
// out below it. The blur disc is the renderer of the rotor's first child; its material
// is this renderer's own copy.
//
// While the helicopter's last key list held speed-down, an airborne helicopter keeps
// the rotor at 1200 (the blur stays), and a grounded one lets it run down to 0.
//
// A new 2 s fade of the disc's opacity starts every frame (0.6 above 1000, 0 below,
// none at exactly 1000). Each fade names the opacity as the property it drives, so
// the fade it supersedes is dropped when it starts (see Tween::Drives): one fade per
// rotor is alive at a time, not one per frame of the last two seconds.
//
// Callbacks: Start (angles at start, blur disc), Update. `heli` is set by the
// helicopter at its start.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace ws {

class HelicopterController;

class HeliRotorController : public Component {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  Axis RotateAxis = Axis::Y;       // local axis the rotor spins about
  Ref<MeshRenderer> mesh;          // the blur disc: renderer of the first child
  MaterialPtr mat;                 // that renderer's own material
  Ref<HelicopterController> heli;  // set by the helicopter at its start

  float RotarSpeed() const { return _rotarSpeed; }
  // Degrees per second, clamped to [0, 3000].
  void SetRotarSpeed(float v);
  float rotation() const { return rotateDegree; }  // degrees, [0, 360)

  static void Reflect(TypeBuilder<HeliRotorController>& t);

 private:
  void Start() override;
  void Update() override;
  void Fade(float opacity);

  float _rotarSpeed = 0;
  float rotateDegree = 0;
  Vector3 OriginalRotate{0, 0, 0};  // degrees, local Euler angles at start
  bool idle_ = false;               // no blur disc: the rotor does nothing
};

}  // namespace ws

WORKSITE_ENUM(ws::HeliRotorController::Axis, X, Y, Z)
