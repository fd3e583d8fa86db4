// Feeds the window's raw events into the input layer: keys into the key states, the
// mouse's left button and every finger into the UI's pointer routing (the mouse acts
// as one more touch), the right button as the look-only pointer (a right-drag turns
// the view, never presses a button) and the wheel into "Mouse ScrollWheel". The window
// pumps its events in the frame's input phase, so these changes count in the frame they
// arrive. Key repeats are not new presses.
#include "platform/input/Input.h"
#include "platform/sdl/RenderApp.h"
#include "platform/ui/EventSystem.h"

namespace ws {
namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 3;
bool rightHeld = false;

void OnWindowEvent(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      if (e.repeat) return;
      if (auto k = KeyCodeFromName(e.key)) Input::ApplyKey(*k, e.type == InputEventType::KeyDown);
      return;
    case InputEventType::PointerDown:
    case InputEventType::PointerUp: {
      const PointerPhase phase =
          e.type == InputEventType::PointerDown ? PointerPhase::Down : PointerPhase::Up;
      if (e.pointerId == kMousePointerId && e.button == kRightButton) {
        rightHeld = phase == PointerPhase::Down;
        EventSystem::Process({phase, kLookOnlyPointerId, e.position});
        return;
      }
      if (e.pointerId == kMousePointerId && e.button != kLeftButton) return;
      EventSystem::Process({phase, e.pointerId, e.position});
      return;
    }
    case InputEventType::PointerMove:
      if (e.pressed) EventSystem::Process({PointerPhase::Move, e.pointerId, e.position});
      if (e.pointerId == kMousePointerId && rightHeld)
        EventSystem::Process({PointerPhase::Move, kLookOnlyPointerId, e.position});
      return;
    case InputEventType::Wheel:
      Input::ApplyScroll(e.delta.y);
      return;
    default:
      return;
  }
}

const int kSink = RenderApp::AddEventSink(OnWindowEvent);

}  // namespace
}  // namespace ws
