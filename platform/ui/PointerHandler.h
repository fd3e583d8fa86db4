// What UI components implement to react to pointers (touches and the mouse). The
// event system finds, for a press, the nearest handler on or above the element under
// the pointer that accepts it, and, for a drag, the nearest one that wants drags.
// A handler that took the press gets the release (and a click when the pointer is
// still over it), unless a drag handler above it took the pointer over first, which
// ends the press with a release that is not over it.
#pragma once

#include "platform/core/Math.h"

namespace ws {

class GameObject;

struct PointerEventData {
  int pointerId = 0;       // finger id; the mouse is kMousePointerId
  Vector2 position{0, 0};  // screen pixels, bottom-left origin
  Vector2 pressPosition{0, 0};
  Vector2 delta{0, 0};            // since the last event of this pointer
  GameObject* pressed = nullptr;  // object of the handler that took the press
};

inline constexpr int kMousePointerId = -1;

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Return true to take the press (and later its release).
  virtual bool OnPointerDown(PointerEventData&) { return false; }
  // `over`: the pointer is over this handler's object when released.
  virtual void OnPointerUp(PointerEventData&, bool /*over*/) {}
  virtual void OnPointerClick(PointerEventData&) {}
  // Drags: handlers that take them say so; a handler that took the press and wants
  // drags gets them at once, with no threshold.
  virtual bool WantsDrag() const { return false; }
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
};

}  // namespace ws
