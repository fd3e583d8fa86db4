// Feeds the window's raw events into the input layer: keys into the key states, the
// mouse's left button and every finger into the UI's pointer routing (the mouse acts
// as one more touch). The window pumps its events in the frame's input phase, so these
// changes count in the frame they arrive. Key repeats are not new presses.
#include "platform/input/Input.h"
#include "platform/sdl/RenderApp.h"
#include "platform/ui/EventSystem.h"

namespace ws {
namespace {

void OnWindowEvent(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      if (e.repeat) return;
      if (auto k = KeyCodeFromName(e.key)) Input::ApplyKey(*k, e.type == InputEventType::KeyDown);
      return;
    case InputEventType::PointerDown:
    case InputEventType::PointerUp:
      if (e.pointerId == kMousePointerId && e.button != 1) return;  // only the left button touches
      EventSystem::Process(
          {e.type == InputEventType::PointerDown ? PointerPhase::Down : PointerPhase::Up,
           e.pointerId, e.position});
      return;
    case InputEventType::PointerMove:
      if (e.pressed) EventSystem::Process({PointerPhase::Move, e.pointerId, e.position});
      return;
    default:
      return;
  }
}

const int kSink = RenderApp::AddEventSink(OnWindowEvent);

}  // namespace
}  // namespace ws
