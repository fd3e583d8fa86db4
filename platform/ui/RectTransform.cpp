/*
 * Answers where an element lies by running PlaceElement on each call; no result is stored, so
 * changes to the fields count at once. If the element can't be placed, the raw fields or an empty
 * rectangle stand in.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

namespace ws {

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

Vector2 RectTransform::size() const {
  ElementPlacement p;
  if (!PlaceElement(gameObject(), p)) return sizeDelta;
  return p.localRect.size();
}

Rect RectTransform::canvasRect() const {
  ElementPlacement p;
  if (!PlaceElement(gameObject(), p))
    return {anchoredPosition.x, anchoredPosition.y, sizeDelta.x, sizeDelta.y};
  // Unlike size(), this applies the placement's space to the local rectangle.
  return p.space.Apply(p.localRect);
}

Rect RectTransform::screenRect() const {
  ElementPlacement p;
  if (!PlaceElement(gameObject(), p)) return {};
  Rect c = p.space.Apply(p.localRect);
  float s = p.root->scaleFactor();
  Vector2 o = p.root->CanvasToScreen({c.x, c.y});
  return {o.x, o.y, c.width * s, c.height * s};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float wanted) {
  Vector2 now = size();
  // Size follows sizeDelta one to one whatever the anchors: stretched in a 320 parent with -20 it
  // is 300, and wanting 200 makes it -120.
  sizeDelta[axis] += wanted - now[axis];
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::RectTransform)
