/*
 * Keeps the list of live canvases and converts between canvas units and screen pixels. The
 * conversions build on each other: screenArea gives a pixel rectangle, scaleFactor derives pixels
 * per unit from it, and the size and point conversions combine the two. A nested canvas takes its
 * scale and point conversions from the topmost canvas, but its sorting order from the nearest one
 * above. Results are worked out on each call, so a changed screen shows up in the next one.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace ws {

namespace {
std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Canvases(); }

void Canvas::Awake() {
  Canvases().push_back(this);
  UiSystem::EnsureHooks();
}

void Canvas::OnDestroy() { std::erase(Canvases(), this); }

bool Canvas::isRootCanvas() const {
  const Transform* p = transform().parent();
  // The search starts at the parent, otherwise the canvas would find itself.
  return !p || !p->gameObject().GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // There is no early exit, so the outermost canvas wins: with A above B above C, C gets A.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

int Canvas::effectiveSortingOrder() const {
  if (isRootCanvas() || overrideSorting) return sortingOrder;
  // Not being a root proves that a parent and a canvas above exist, so neither needs a null test.
  // The climb stops at the first overrideSorting or at the root.
  return transform().parent()->gameObject().GetComponentInParent<Canvas>()->effectiveSortingOrder();
}

Rect Canvas::screenArea() const {
  Rect area = useSafeArea ? Screen::safeArea()
                          : Rect{0, 0, static_cast<float>(Screen::width()),
                                 static_cast<float>(Screen::height())};
  const Rect strip = Screen::reservedStrip();
  if (!keepClearOfReserved || strip.width <= 0 || strip.height <= 0) return area;
  // A strip along the bottom or the top edge: the area ends where it begins.
  if (strip.center().y < area.center().y) {
    // With an area 720 high from y 0 and a strip covering 0 to 90, the cut is 90, leaving y 90 and
    // height 630. A strip wholly below the area cuts 0, and at least one pixel of height remains.
    const float cut = std::clamp(strip.yMax() - area.y, 0.0f, area.height - 1);
    area.y += cut;
    area.height -= cut;
  } else {
    // A strip starting at y 630 shortens that same area to 630; the clamp keeps it from growing.
    area.height = std::clamp(strip.y - area.y, 1.0f, area.height);
  }
  return area;
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
  // A constant of zero or less counts as 1, because size and ScreenToCanvas divide by this factor.
  if (scaleMode == CanvasScaleMode::ConstantPixelSize)
    return scaleFactorConstant > 0 ? scaleFactorConstant : 1;
  const Vector2 area = screenArea().size();
  // The smaller ratio makes both sides fit: 1024 x 768 against 1280 x 720 gives min(0.8, 1.07) =
  // 0.8, so the canvas is 1280 x 960 units.
  if (fitReference && referenceResolution.x > 0 && referenceResolution.y > 0)
    return std::min(area.x / referenceResolution.x, area.y / referenceResolution.y);
  return ScreenMatchScale(area, referenceResolution, matchWidthOrHeight);
}

Vector2 Canvas::size() const { return screenArea().size() / scaleFactor(); }

Vector2 Canvas::CanvasToScreen(Vector2 p) const {
  const Canvas* root = isRootCanvas() ? this : const_cast<Canvas*>(this)->rootCanvas();
  return root->screenArea().min() + p * root->scaleFactor();
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
  const Canvas* root = isRootCanvas() ? this : const_cast<Canvas*>(this)->rootCanvas();
  // The area's corner is in pixels, so it is subtracted before dividing. With a corner of (0, 90)
  // and factor 1.5, pixel (150, 120) becomes (100, 20).
  return (p - root->screenArea().min()) / root->scaleFactor();
}

float Canvas::DefaultScaleFactor() {
  return ScreenMatchScale(
      {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, {1280, 720},
      0.5f);
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("overrideSorting", &Canvas::overrideSorting);
  t.Field("scaleMode", &Canvas::scaleMode);
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("scaleFactorConstant", &Canvas::scaleFactorConstant);
  t.Field("useSafeArea", &Canvas::useSafeArea);
  t.Field("fitReference", &Canvas::fitReference);
  t.Field("keepClearOfReserved", &Canvas::keepClearOfReserved);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::Canvas)
