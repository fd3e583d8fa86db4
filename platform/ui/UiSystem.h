// The UI's frame work: at the end of every frame it walks every enabled canvas (and
// the world-marker overlay) in drawing order and fills the frame's UiDrawList; in the
// input phase it routes the queued pointer events. Hooks are installed when the first
// canvas wakes, and again after Engine::Reset. Headless runs fill the list too (the
// renderer clears it without drawing); layout and hit tests never depend on drawing.
#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace ws {

class Graphic;
struct UiDrawList;

namespace UiSystem {

void EnsureHooks();
// Appends the UI as it is now to `list` (what the end-of-frame pass does).
void BuildDrawList(UiDrawList& list);

// One element on its way to the screen.
struct Drawn {
  Graphic* graphic = nullptr;
  Rect screenRect;  // pixels: where it takes touches
  Rect drawRect;    // pixels: where it draws (smaller inside a held button)
  int sortingOrder = 0;
  bool clipped = false;
  Rect clip;          // pixels, when clipped
  float opacity = 1;  // canvas groups' alpha
  bool blocksRaycasts = true;
  Color tint = Color::White();
  float scaleFactor = 1;  // screen pixels per canvas unit
};
// Visits every drawn graphic in drawing order, bottom first (hit tests walk it backwards).
void ForEachDrawn(const std::function<void(const Drawn&)>& fn);

}  // namespace UiSystem
}  // namespace ws
