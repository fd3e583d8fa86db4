// The size of the drawing surface in pixels. The window backend keeps it current
// (resizes, fullscreen); headless runs start at 1280 x 720 and tests may set any size.
#pragma once

#include "platform/core/Math.h"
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
// The window the screen sits in. A landscape (or square) window is the screen; a
// portrait window shows the game as a phone held in landscape would: the screen is a
// 16:9 band across the window's width, centred, with black bars above and below.
// SetWindowSize sets the screen size from it (`landscapeOnly` false: the screen is the
// window, whatever its shape); SetSize makes window and screen one.
void SetWindowSize(int width, int height, bool landscapeOnly = true);
int windowWidth();
int windowHeight();
// Where the screen sits in the window, in window pixels (bottom-left origin).
Rect viewport();
// A window pixel (bottom-left origin) as a screen pixel.
Vector2 WindowToScreen(Vector2 windowPixel);
// A strip of the screen that something above the game holds (a shown banner ad), in
// pixels; empty (zero size) when none. Canvases that keep clear of it lay out in the
// rest of the screen (Canvas::keepClearOfReserved).
Rect reservedStrip();
void SetReservedStrip(const Rect& strip);
// Dots per inch of the display (96 when unknown).
float dpi();
void SetDpi(float dpi);
}  // namespace Screen

}  // namespace ws
