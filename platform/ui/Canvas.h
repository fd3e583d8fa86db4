// A drawing layer of UI elements in screen space, over the 3-D scene. Every element
// below the canvas's object is drawn by it, in hierarchy order (later siblings on top).
// Canvases draw in ascending sortingOrder; hit tests take the highest first.
//
// A root canvas (no canvas above it) covers the screen, or its safe area, and scales
// its units to the screen: with ScaleWithScreenSize one canvas unit is one pixel of
// `referenceResolution`, whatever the real screen. A canvas below another canvas is a
// nested one: laid out like any element and drawn with its parent, unless it sets
// overrideSorting to draw as its own layer with its own sortingOrder.
//
// Disabling the canvas (its enabled flag) hides everything on it and stops its hits.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/render/Rect.h"

namespace ws {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases: draw as a layer of their own
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280, 720};  // pixels the layout was made for
  float matchWidthOrHeight = 0.5f;         // 0: scale with the width, 1: with the height
  float scaleFactorConstant = 1;           // screen pixels per unit with ConstantPixelSize
  bool useSafeArea = false;                // lay out inside the screen's safe area (phones)
  // ScaleWithScreenSize: the whole reference resolution always fits the screen, which
  // then shows more height (4:3) or more width (21:9) than it; matchWidthOrHeight is
  // not used.
  bool fitReference = false;
  bool keepClearOfReserved = false;  // lay out beside Screen::reservedStrip (a shown banner)

  // Every canvas that has woken and is not destroyed, in the order they woke.
  static const std::vector<Canvas*>& All();

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The order this canvas draws with (a nested one without overrideSorting: its parent's).
  int effectiveSortingOrder() const;
  // Screen pixels per canvas unit (the root canvas's for nested canvases).
  float scaleFactor() const;
  // The screen area of a root canvas in pixels (whole screen or safe area).
  Rect screenArea() const;
  // A root canvas's size in canvas units.
  Vector2 size() const;
  // Canvas units of the root canvas -> screen pixels and back.
  Vector2 CanvasToScreen(Vector2 p) const;
  Vector2 ScreenToCanvas(Vector2 p) const;

  // The scale of a default canvas (reference 1280 x 720, match 0.5) on the current
  // screen: screen pixels per reference pixel. The look-drag axes use it.
  static float DefaultScaleFactor();

  static void Reflect(TypeBuilder<Canvas>& t);

 private:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace ws

WORKSITE_ENUM(ws::CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize)
