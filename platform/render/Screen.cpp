#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace ws {

namespace {
struct ScreenState {
  int width = 1280, height = 720;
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
  State().width = std::max(w, 1);
  State().height = std::max(h, 1);
}
Rect safeArea() {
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
