// The layout arithmetic of the UI, free of components: an element's placement in its
// parent and the mapping from element space to canvas and screen space. Element space
// has its origin at the element's pivot, in unscaled canvas units.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace ws {

class GameObject;
class Canvas;

// point_in_canvas = offset + scale * point_in_element.
struct UiSpace {
  Vector2 offset{0, 0};
  Vector2 scale{1, 1};
  Vector2 Apply(Vector2 p) const { return offset + scale * p; }
  // Maps a rect; a negative scale flips it, the result has a positive size.
  Rect Apply(const Rect& r) const;
  Vector2 Inverse(Vector2 p) const;
};

struct RectLayoutInput {
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0}, sizeDelta{100, 100};
  Vector2 localScale{1, 1};
};

// The element's rect in element space (origin at its pivot) and the mapping of element
// space into canvas space, for a parent whose rect in its own element space is
// `parentRect` and whose mapping is `parentSpace`.
struct RectLayoutResult {
  Rect localRect;
  UiSpace space;
};
RectLayoutResult LayoutRect(const RectLayoutInput& in, const Rect& parentRect,
                            const UiSpace& parentSpace);

// Scale factor of a canvas that scales with the screen: canvas units per... screen
// pixels per canvas unit, blending the width and height ratios logarithmically by
// `match` (0: match width, 1: match height).
float ScreenMatchScale(Vector2 screen, Vector2 reference, float match);

// Where an object's element space sits: its rect and mapping, found by walking up to
// its canvas. Objects without a RectTransform fill their parent. Returns false when
// the object is not under a canvas.
struct ElementPlacement {
  Rect localRect;
  UiSpace space;  // element -> root canvas units
  Canvas* root = nullptr;
};
bool PlaceElement(const GameObject& object, ElementPlacement& out);

}  // namespace ws
