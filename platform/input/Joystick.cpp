/*
 * Turns a finger's offset or a key direction into two axis values and a knob position. A press
 * records its id in pointer_, which then decides whose drags and releases count; the keys hold the
 * stick under an id of their own, which a finger may replace. Both ways in feed Input as this
 * widget, and every way of letting go runs through Release, which drops the feed and centres the
 * knob.
 */
#include "platform/input/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace ws {

// A second finger is refused while a first one holds the stick, but a hold by keys gives way.
// Follow runs at once, so a press off centre deflects the stick before any drag.
bool Joystick::OnPointerDown(PointerEventData& e) {
  if ((isHeld() && pointer_ != kKeys) || !isActiveAndEnabled() || !Input::controlsEnabled() ||
      !GroupStateOf(gameObject()).interactable)
    return false;
  pointer_ = e.pointerId;
  Follow(e.position);
  return true;
}

void Joystick::OnDrag(PointerEventData& e) {
  if (e.pointerId == pointer_) Follow(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e, bool) {
  if (e.pointerId == pointer_) Release();
}

void Joystick::OnDisable() { Release(); }

void Joystick::SetKeyDeflection(Vector2 v) {
  if (pointer_ != kNone && pointer_ != kKeys) return;  // a finger holds it
  if (v == Vector2(0, 0) || !isActiveAndEnabled() || !Input::controlsEnabled()) {
    if (pointer_ == kKeys) Release();
    return;
  }
  pointer_ = kKeys;
  value_ = v;
  Input::SetWidgetAxis(this, horizontalAxis, v.x);
  Input::SetWidgetAxis(this, verticalAxis, v.y);
  const RectTransform* rt = GetComponent<RectTransform>();
  if (RectTransform* h = handle.get(); h && rt) {
    const float rad = radius > 0 ? radius : std::max(1e-3f, rt->size().x * 0.5f);
    // v is not (0, 0) here, so its length can divide it. (1, 1) puts the knob about 0.71 of the
    // radius along each axis while both axes read 1.
    h->anchoredPosition = v / glm::length(v) * rad;
  }
}

void Joystick::Follow(Vector2 screen) {
  const RectTransform* rt = GetComponent<RectTransform>();
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  if (!rt || !canvas) return;
  const Rect r = rt->screenRect();
  const float scale = canvas->scaleFactor();
  const float rad = radius > 0 ? radius : std::max(1e-3f, rt->size().x * 0.5f);
  // Screen pixels become canvas units, then fractions of the radius: 150 pixels at scale 1.5 with
  // radius 100 give 1.0.
  const Vector2 off = (screen - r.center()) / scale / rad;
  auto axis = [&](float v) {
    v = std::clamp(v, -1.0f, 1.0f);
    return std::fabs(v) < deadZone ? 0.0f : v;
  };
  value_ = {axis(off.x), axis(off.y)};
  Input::SetWidgetAxis(this, horizontalAxis, value_.x);
  Input::SetWidgetAxis(this, verticalAxis, value_.y);
  if (RectTransform* h = handle.get()) {
    Vector2 knob = off;
    if (float len = glm::length(knob); len > 1) knob /= len;  // the knob stays on the rim
    h->anchoredPosition = knob * rad;
  }
}

void Joystick::Release() {
  pointer_ = kNone;
  value_ = {0, 0};
  Input::ReleaseWidget(this);
  if (RectTransform* h = handle.get()) h->anchoredPosition = {0, 0};
}

void Joystick::Reflect(TypeBuilder<Joystick>& t) {
  t.Field("horizontalAxis", &Joystick::horizontalAxis);
  t.Field("verticalAxis", &Joystick::verticalAxis);
  t.Field("radius", &Joystick::radius);
  t.Field("deadZone", &Joystick::deadZone);
  t.Field("handle", &Joystick::handle);
  t.Property("value", &Joystick::value, nullptr, kNotSerialized);
  t.Property("isHeld", &Joystick::isHeld, nullptr, kNotSerialized);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::Joystick)
