// Raw input from the window, in the engine's own terms (no SDL type leaks out): keys
// by name, pointers (mouse and touches) in screen pixels with the origin at the
// bottom-left corner, window resizes and the quit request. The input facility turns
// these into axes, key states and touches; tests can build them by hand.
#pragma once

#include <string>

#include "platform/core/Math.h"

namespace ws {

enum class InputEventType {
  KeyDown,      // key; repeat marks auto-repeat
  KeyUp,        // key
  PointerDown,  // pointerId, button, position
  PointerMove,  // pointerId, position, delta, pressed
  PointerUp,    // pointerId, button, position
  Wheel,        // delta (x right, y away from the user), position of the mouse
  Resize,       // width, height of the drawing surface
  Quit,         // the window was closed
};

struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  // Key identifier: "A".."Z", "Alpha0".."Alpha9", "Space", "Escape", "Return",
  // "Backspace", "Tab", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
  // "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
  // "F1".."F12"; other keys by their layout name.
  std::string key;
  bool repeat = false;
  int pointerId = -1;      // -1: the mouse; touches number their fingers from 0
  int button = 0;          // mouse: 1 left, 2 middle, 3 right; touches: 1
  bool pressed = false;    // PointerMove: a button or the finger is down
  Vector2 position{0, 0};  // pixels, bottom-left origin, y up
  Vector2 delta{0, 0};     // PointerMove: pixels since the pointer's last event, y up
  int width = 0, height = 0;
};

}  // namespace ws
