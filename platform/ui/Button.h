// A pressable element. A press raises onPress, lifting the finger raises onRelease and,
// when the finger is still over the button, onClick. The events are level-configured
// events: scene data wires persistent calls, code adds run-time listeners, and
// RemoveAllListeners drops only the run-time ones.
//
// A button that is not interactable (its own flag, or a canvas group above it) shows
// its disabled colour, still blocks the pointer and raises nothing. Its colours tint
// the target graphic (the Graphic on its own object unless set). The disabled colour is
// opaque so that a disabled button stays readable over whatever is behind it; a held
// button is drawn darker and, with its children, shrunk by pressedScale about its
// centre (drawing only: it still takes touches over its whole rectangle).
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace ws {

class Button : public Component, public PointerHandler {
 public:
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.7f, 0.7f, 0.7f, 1};
  Color disabledColor{0.55f, 0.55f, 0.55f, 1};
  float pressedScale = 0.94f;  // drawn size while held, as a fraction of its own
  GameEvent onClick;
  GameEvent onPress;
  GameEvent onRelease;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable and every canvas group above allows it, and active and enabled.
  bool IsInteractable() const;
  bool isPressed() const { return pressedBy_ != kNotPressed; }

  // Whether a player's finger could press the button now: EventSystem::Reaches (shown,
  // nothing on top at its centre, no ad over it) and interactable. False with `why`
  // set to one line saying what stops it.
  bool IsReachable(std::string* why = nullptr) const;

  // What a finger does, for scripts and code: each checks IsInteractable first and
  // returns false (raising nothing) when the button cannot be used.
  bool Press();
  bool Release();
  bool Click();  // press, release over it, click

  // The graphic tinted by the state (target graphic or the one on this object).
  Graphic* graphic() const;
  // The current state colour; `groupsAllow` is whether the canvas groups above allow
  // interaction (the UI walk knows it already).
  Color stateColor() const;
  Color stateColor(bool groupsAllow) const;

  // One observer of every click of every button (a click sound), called after the
  // button's own onClick; an empty function removes it.
  using ClickObserver = std::function<void(Button&)>;
  static void SetClickObserver(ClickObserver observer);

  static void Reflect(TypeBuilder<Button>& t);

  // ---- PointerHandler ----
  bool OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e, bool over) override;
  void OnPointerClick(PointerEventData& e) override;

 protected:
  // Hooks for hold buttons and other subclasses.
  virtual void Pressed() {}
  virtual void Released() {}
  void OnDisable() override;
  void ForceRelease();

 private:
  static constexpr int kNotPressed = -1000;
  bool interactable_ = true;
  int pressedBy_ = kNotPressed;  // pointer id holding the button
};

}  // namespace ws
