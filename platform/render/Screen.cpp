/*
 * Keeps the screen, window and viewport sizes in one function-local state that the setters write
 * and the getters read. The two size setters change all of them together, so the viewport has the
 * screen's size in either case. The reserved strip, a custom safe area and the dpi are set on
 * their own and outlive a resize.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace ws {

namespace {
struct ScreenState {
  int width = 1280, height = 720;
  int windowWidth = 1280, windowHeight = 720;
  Rect viewport{0, 0, 1280, 720};
  Rect reserved;
  bool customSafeArea = false;
  Rect safeArea;
  float dpi = 96;
};
ScreenState& State() {
  static ScreenState s;
  return s;
}
}  // namespace

namespace Screen {
int width() { return State().width; }
int height() { return State().height; }
void SetSize(int w, int h) {
  ScreenState& s = State();
  s.width = s.windowWidth = std::max(w, 1);
  s.height = s.windowHeight = std::max(h, 1);
  s.viewport = {0, 0, float(s.width), float(s.height)};
}
void SetWindowSize(int w, int h, bool landscapeOnly) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (w >= h || !landscapeOnly) {
    SetSize(w, h);
    return;
  }
  ScreenState& s = State();
  // 16:9 height rounded to the nearest pixel: a 1080 x 1920 window gives 9728 / 16 = 608, and the
  // viewport then starts at y = (1920 - 608) / 2 = 656.
  const int band = std::max(1, (w * 9 + 8) / 16);
  s.windowWidth = w;
  s.windowHeight = h;
  s.width = w;
  s.height = band;
  s.viewport = {0, float((h - band) / 2), float(w), float(band)};
}
int windowWidth() { return State().windowWidth; }
int windowHeight() { return State().windowHeight; }
Rect viewport() { return State().viewport; }
Vector2 WindowToScreen(Vector2 p) { return {p.x - State().viewport.x, p.y - State().viewport.y}; }
Rect reservedStrip() { return State().reserved; }
void SetReservedStrip(const Rect& strip) { State().reserved = strip; }
Rect safeArea() {
  // Follows the current size until SetSafeArea is first called; later resizes do not rescale the
  // rect given there.
  const ScreenState& s = State();
  return s.customSafeArea ? s.safeArea : Rect{0, 0, float(s.width), float(s.height)};
}
void SetSafeArea(const Rect& area) {
  State().safeArea = area;
  State().customSafeArea = true;
}
float dpi() { return State().dpi; }
void SetDpi(float d) { State().dpi = d > 0 ? d : 96; }
}  // namespace Screen

}  // namespace ws
