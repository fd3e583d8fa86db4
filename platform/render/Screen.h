// The size of the drawing surface in pixels. The window backend keeps it current
// (resizes, fullscreen); headless runs start at 1280 x 720 and tests may set any size.
#pragma once

#include "platform/render/Rect.h"

namespace ws {

namespace Screen {
int width();
int height();
// Set by the window backend, or by tests in headless mode. Sizes below 1 become 1.
void SetSize(int width, int height);
// The part of the screen not covered by notches and system bars (whole screen on desktop).
Rect safeArea();
void SetSafeArea(const Rect& area);
// Dots per inch of the display (96 when unknown).
float dpi();
void SetDpi(float dpi);
}  // namespace Screen

}  // namespace ws
