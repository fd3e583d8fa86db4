// A value between a minimum and a maximum, shown by a fill rectangle (and an optional
// handle) that the slider resizes. The value is clamped into [minValue, maxValue] on
// every change and when the limits change; setting it raises onValueChanged when it
// moved. Interactable sliders follow a dragging finger.
//
// Scene data may give value before or after the limits: values read while the scene
// loads are clamped when the slider wakes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace ws {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public PointerHandler {
 public:
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value
  SliderDirection direction = SliderDirection::LeftToRight;
  bool wholeNumbers = false;  // values are rounded to integers
  bool interactable = true;
  GameEvent onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetValue(float v);
  // 0 at the minimum, 1 at the maximum.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  static void Reflect(TypeBuilder<Slider>& t);

  bool OnPointerDown(PointerEventData& e) override;
  bool WantsDrag() const override { return true; }
  void OnDrag(PointerEventData& e) override;

 private:
  void Awake() override;
  float Clamp(float v) const;
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& e);

  float min_ = 0, max_ = 1, value_ = 0;
  bool awake_ = false;
};

}  // namespace ws

WORKSITE_ENUM(ws::SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)
