// The rectangle of a UI element, kept beside its Transform. The rectangle is laid out
// inside the parent element's rectangle (or the canvas's): anchors pick a point or an
// area of the parent as fractions of its size, the pivot is the element's own fixed
// point, anchoredPosition moves the pivot away from the anchor point, and sizeDelta is
// the element's size beyond the anchor area (its full size when both anchors meet).
//
// Units are canvas units: reference-resolution pixels on a canvas that scales with the
// screen. The Transform's localScale (x, y) scales the element about its pivot (panels
// animate it); the Transform's position and rotation are not used by UI layout.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace ws {

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};  // fraction of the parent's size, (0, 0) bottom-left
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};       // fraction of this element's size
  Vector2 anchoredPosition{0, 0};  // canvas units, pivot from the anchor point
  Vector2 sizeDelta{100, 100};     // canvas units

  // Stretches over the whole parent (anchors 0..1, no offsets).
  void StretchToParent();

  // The element's size in canvas units for the parent it has now.
  Vector2 size() const;
  // Rectangle in the root canvas's units (bottom-left of the canvas area at 0, 0),
  // scale included.
  Rect canvasRect() const;
  // Rectangle in screen pixels (bottom-left origin).
  Rect screenRect() const;
  // Sets sizeDelta so that the element is `size` big along an axis (0 = x, 1 = y)
  // whatever its anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The canvas this element is drawn on (nearest ancestor canvas), or nullptr.
  Canvas* canvas() const;

  static void Reflect(TypeBuilder<RectTransform>& t);
};

}  // namespace ws
