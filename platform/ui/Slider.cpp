/*
 * Turns a float into anchor positions on a fill and a handle rectangle, and a pointer position
 * back into that float. Once awake, pointer, normalized and limit changes go through SetValue,
 * which clamps, stores, redraws and then raises the event. Before Awake the setters store raw
 * numbers, so value and limits can arrive in either order; Awake then clamps once without raising
 * onValueChanged.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace ws {

float Slider::Clamp(float v) const {
  // std::clamp needs lo <= hi and the limits may be reversed, so they are sorted first: min 10 and
  // max 0 still clamp 12 to 10.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::Awake() {
  awake_ = true;
  value_ = Clamp(value_);
  UpdateVisuals();
}

void Slider::SetMinValue(float v) {
  min_ = v;
  if (awake_) SetValue(value_);
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  if (awake_) SetValue(value_);
}

void Slider::SetValue(float v) {
  // Until the slider wakes (scene data still arriving) values are kept as given.
  float next = awake_ ? Clamp(v) : v;
  bool changed = next != value_;
  value_ = next;
  // Redrawn even when the value stays the same, since a limit may have moved: 5 in 0..10 fills
  // half, but a quarter once the maximum is 20.
  UpdateVisuals();
  if (changed && awake_) onValueChanged.Invoke();
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero.
  if (max_ == min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool reverse =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis =
      (direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom) ? 1
                                                                                               : 0;
  if (RectTransform* fill = fillRect.get()) {
    // One axis is written; the cross axis keeps its anchors. At t = 0.25 a reversed fill spans
    // 0.75..1 and the handle sits at 0.75.
    fill->anchorMin[axis] = reverse ? 1 - t : 0;
    fill->anchorMax[axis] = reverse ? 1 : t;
  }
  if (RectTransform* handle = handleRect.get()) {
    float at = reverse ? 1 - t : t;
    handle->anchorMin[axis] = at;
    handle->anchorMax[axis] = at;
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->screenRect();
  const int axis =
      (direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom) ? 1
                                                                                               : 0;
  float len = axis ? r.height : r.width;
  if (len <= 0) return;
  // Left edge 100, width 200 and pointer 150 give 0.25, or 0.75 reversed, mirroring UpdateVisuals;
  // positions past the ends are clamped in SetNormalizedValue.
  float t = ((axis ? e.position.y - r.y : e.position.x - r.x)) / len;
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
    t = 1 - t;
  SetNormalizedValue(t);
}

bool Slider::OnPointerDown(PointerEventData& e) {
  if (!interactable || !isActiveAndEnabled() || !GroupStateOf(gameObject()).interactable)
    return false;
  SetFromPointer(e);
  return true;
}

void Slider::OnDrag(PointerEventData& e) {
  // Checked again because either flag may change during a drag.
  if (interactable && GroupStateOf(gameObject()).interactable) SetFromPointer(e);
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
  t.Field("fillRect", &Slider::fillRect);
  t.Field("handleRect", &Slider::handleRect);
  t.Field("direction", &Slider::direction);
  t.Field("wholeNumbers", &Slider::wholeNumbers);
  t.Field("interactable", &Slider::interactable);
  t.Property("minValue", &Slider::minValue, &Slider::SetMinValue);
  t.Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue);
  t.Property("value", &Slider::value, &Slider::SetValue);
  t.Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue,
             kNotSerialized);
  t.Field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::Slider)
