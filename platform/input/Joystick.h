// An on-screen stick. The finger that goes down on it drags the knob; the offset from
// the stick's centre, divided by `radius` and clamped to -1..1 per axis, feeds the
// horizontal and vertical axes. A finger at or beyond the radius straight along an axis
// gives exactly ±1 there. Letting go (or disabling the stick) gives 0 at once.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace ws {

class Joystick : public Component, public PointerHandler {
 public:
  std::string horizontalAxis = "Horizontal";  // "" feeds nothing
  std::string verticalAxis = "Vertical";
  float radius = 0;           // canvas units of full deflection; 0: half the stick's width
  float deadZone = 0;         // fraction of the radius that reads 0
  Ref<RectTransform> handle;  // the knob, moved with the finger

  Vector2 value() const { return value_; }
  // Keys standing for the stick's directions (KeyButtons.h) deflect it fully, as a
  // finger at the rim would, while no finger holds it: `v` is -1, 0 or +1 per axis;
  // (0, 0) lets go. A finger going down takes the stick over from the keys.
  void SetKeyDeflection(Vector2 v);
  bool heldByKeys() const { return pointer_ == kKeys; }
  bool isHeld() const { return pointer_ != kNone; }

  static void Reflect(TypeBuilder<Joystick>& t);

  bool OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e, bool over) override;
  bool WantsDrag() const override { return true; }
  void OnDrag(PointerEventData& e) override;

 private:
  void OnDisable() override;
  void Follow(Vector2 screen);
  void Release();

  static constexpr int kNone = -1000;
  static constexpr int kKeys = -1001;  // held by keys, not a finger
  int pointer_ = kNone;
  Vector2 value_{0, 0};
};

}  // namespace ws
