// Pointer routing for the UI: hit tests over every canvas and the press / release /
// click / drag protocol of PointerHandler. Touches and the mouse arrive as pointer
// events (screen pixels, bottom-left origin, one id per finger); events queued between
// frames are handled in the next frame's input phase, in order.
//
// Hit test: canvases from the highest sortingOrder down (equal orders: the one drawn
// later first), elements within a canvas from the top of the drawing order down; the
// first element hit is the Graphic with raycastTarget set, enabled and active, whose
// rectangle (clipped by masks above it) holds the point, on an enabled canvas, not
// under a canvas group that passes raycasts through or is fully transparent.
//
// A pointer that goes down where no UI element is hit is a look pointer: its movement
// feeds lookDelta() (the look-drag axes of the input layer). The mouse's right button
// is the pointer kLookOnlyPointerId: it never presses UI elements, and a drag of it that
// starts over one is dropped whole, so only a drag that starts on free screen space looks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/PointerHandler.h"

namespace ws {

class GameObject;
class Graphic;

enum class PointerPhase { Down, Move, Up, Cancel };

// The mouse's right button, as a pointer that only looks (see above).
inline constexpr int kLookOnlyPointerId = -2;

// A look pointer that is down now.
struct LookPointer {
  int pointerId = 0;
  Vector2 position{0, 0};  // screen pixels, bottom-left origin
};

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  int pointerId = 0;
  Vector2 position{0, 0};  // screen pixels, bottom-left origin
};

namespace EventSystem {

// Queues an event for the next input phase (device backends, scripts).
void Queue(const PointerEvent& e);
// Handles one event now.
void Process(const PointerEvent& e);

// Something drawn above every canvas (a full-screen ad) sees each event before the UI
// does. Returning true takes the event: the UI and the look drag never see it. The
// filter may also rewrite the event (turn a release into a Cancel) and let it pass.
// One filter at a time; nullptr removes it. Reset keeps it.
using PointerFilter = std::function<bool(PointerEvent&)>;
void SetPointerFilter(PointerFilter filter);
// Something drawn above every canvas (a full-screen ad, a banner) says whether it
// covers a screen point, so that what asks whether a finger there would reach the UI
// (keys standing for buttons, scripted clicks) hears no. One test at a time; nullptr
// removes it. Reset keeps it.
using CoverTest = std::function<bool(Vector2 screen)>;
void SetCoverTest(CoverTest test);
bool IsCovered(Vector2 screen);
// Handles the queued events (the input phase calls it).
void ProcessQueued();

// The topmost element hit at `screen`, or nullptr (what lies above every canvas is not
// seen here: see IsCovered).
Graphic* Raycast(Vector2 screen);
// Whether a finger could reach `element` now: it is active, on an enabled canvas, not
// under a fully transparent or pass-through canvas group, and a finger at its centre
// would land on it or on something inside it, with nothing drawn above (another
// element, a modal panel, an ad over every canvas). False with `why` set to one line
// naming the element and what stops it ("/Canvas/X is under /Canvas/Pause").
bool Reaches(const GameObject& element, std::string* why = nullptr);
// Every element hit at `screen`, topmost first.
std::vector<Graphic*> RaycastAll(Vector2 screen);

// Screen-pixel movement of look pointers in the current frame (summed).
Vector2 lookDelta();
// The look pointers down now, by ascending id (two fingers on free space: a pinch).
std::vector<LookPointer> lookPointers();
// Pointers that are down now.
int pointerCount();
bool IsPointerDown(int pointerId);
// Whether the pointer is held by a UI element (pressed or dragging).
bool IsPointerOverUi(int pointerId);

// Screen pixels a pointer must travel before a drag handler above the pressed one
// takes it over (a swipe over a page of buttons).
float dragThreshold();
void SetDragThreshold(float pixels);

// Cancels every pointer (handlers get their releases) and forgets the queue.
void Reset();

}  // namespace EventSystem
}  // namespace ws
