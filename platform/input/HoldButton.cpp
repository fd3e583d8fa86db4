/*
 * Feeds an axis and a key into Input under this button's own pointer, so one ReleaseWidget call
 * withdraws both.
 */
#include "platform/input/HoldButton.h"

#include "platform/input/Input.h"

namespace ws {

bool HoldButton::OnPointerDown(PointerEventData& e) {
  if (!Input::controlsEnabled()) return false;
  return Button::OnPointerDown(e);
}

void HoldButton::Pressed() {
  Input::SetWidgetAxis(this, axisName, axisValue);
  Input::SetWidgetKey(this, key, true);
}

// After a tap within one frame, Input defers this release, so polling still sees the press.
void HoldButton::Released() { Input::ReleaseWidget(this); }

void HoldButton::Reflect(TypeBuilder<HoldButton>& t) {
  t.Base<Button>();
  t.Field("axisName", &HoldButton::axisName);
  t.Field("axisValue", &HoldButton::axisValue);
  t.Field("key", &HoldButton::key);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::HoldButton)
