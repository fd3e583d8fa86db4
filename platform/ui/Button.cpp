/*
 * Turns pointer callbacks and scripted calls into press, release and click events, and picks the
 * colour for the current state. The id stored in pressedBy_ ties these paths together: a press
 * records it, and a release counts only when it comes from that same pointer. Press, Release and
 * Click build their own pointer events and send them through the same handlers a finger uses, so
 * both follow the same checks.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace ws {

namespace {
// Pointer id used by Press/Release called from code and scripts.
constexpr int kScriptedPointer = -2;
}  // namespace

void Button::SetInteractable(bool on) {
  interactable_ = on;
  // The flag is already off here, so onRelease listeners see a button that can't be used. When the
  // finger lifts later, its id no longer matches pressedBy_ and no second release is raised.
  if (!on) ForceRelease();
}

bool Button::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

bool Button::IsReachable(std::string* why) const {
  if (!EventSystem::Reaches(gameObject(), why)) return false;
  if (IsInteractable()) return true;
  if (why) *why = gameObject().path() + " is not interactable";
  return false;
}

Graphic* Button::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

Color Button::stateColor() const { return stateColor(GroupStateOf(gameObject()).interactable); }

Color Button::stateColor(bool groupsAllow) const {
  // Disabled wins over pressed, so a button whose group is switched off mid-hold shows the
  // disabled colour at once.
  if (!interactable_ || !groupsAllow || !isActiveAndEnabled()) return disabledColor;
  if (isPressed()) return pressedColor;
  return normalColor;
}

bool Button::OnPointerDown(PointerEventData& e) {
  // A second finger on a held button is refused, so the first pointer stays the owner.
  if (!IsInteractable() || isPressed()) return false;
  pressedBy_ = e.pointerId;
  Pressed();
  onPress.Invoke();
  return true;
}

void Button::OnPointerUp(PointerEventData& e, bool) {
  if (pressedBy_ != e.pointerId) return;
  // Cleared before the listeners run: one that disables the button from onRelease then finds
  // nothing held, and no second release follows.
  pressedBy_ = kNotPressed;
  Released();
  onRelease.Invoke();
}

namespace {
Button::ClickObserver& Observer() {
  static Button::ClickObserver observer;
  return observer;
}
}  // namespace

void Button::SetClickObserver(ClickObserver observer) { Observer() = std::move(observer); }

void Button::OnPointerClick(PointerEventData&) {
  // Checked again because a release listener may have disabled the button just before this call.
  if (!IsInteractable()) return;
  onClick.Invoke();
  // A copy: the observer may replace itself (a scene with the sounds unloading).
  if (ClickObserver observer = Observer()) observer(*this);
}

void Button::ForceRelease() {
  if (!isPressed()) return;
  pressedBy_ = kNotPressed;
  Released();
  onRelease.Invoke();
}

void Button::OnDisable() {
  // Hidden while held: the finger no longer holds it. Being destroyed raises nothing
  // (listeners may be going away with it).
  if (IsDestroying() || gameObject().IsDestroying()) {
    // Subclasses still get their hook to undo what Pressed began; only the event is held back.
    if (isPressed()) Released();
    pressedBy_ = kNotPressed;
    return;
  }
  ForceRelease();
}

bool Button::Press() {
  PointerEventData e;
  e.pointerId = kScriptedPointer;
  e.pressed = &gameObject();
  return OnPointerDown(e);
}

bool Button::Release() {
  // Ends only a scripted press; a button held by a finger stays held.
  if (pressedBy_ != kScriptedPointer) return false;
  PointerEventData e;
  e.pointerId = kScriptedPointer;
  OnPointerUp(e, true);
  return true;
}

bool Button::Click() {
  if (!Press()) return false;
  Release();
  PointerEventData e;
  OnPointerClick(e);
  return true;
}

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Property("interactable", &Button::interactable, &Button::SetInteractable);
  t.Field("targetGraphic", &Button::targetGraphic);
  t.Field("normalColor", &Button::normalColor);
  t.Field("pressedColor", &Button::pressedColor);
  t.Field("disabledColor", &Button::disabledColor);
  t.Field("pressedScale", &Button::pressedScale);
  t.Field("onClick", &Button::onClick);
  t.Field("onPress", &Button::onPress);
  t.Field("onRelease", &Button::onRelease);
  t.Property("isPressed", &Button::isPressed, nullptr, kNotSerialized);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::Button)
