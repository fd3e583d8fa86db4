/*
 * Computes where UI elements lie by composing offset-and-scale mappings from parent to child.
 * PlaceElement climbs from an object to its root canvas, then runs LayoutRect back down, feeding
 * each result in as the next parent. Results are in root canvas units; the walk in UiSystem scales
 * them to pixels.
 */
#include "platform/ui/UiLayout.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ws {

Rect UiSpace::Apply(const Rect& r) const {
  Vector2 a = Apply(r.min()), b = Apply(r.max());
  // With scale -1 and offset 0, x from 10 to 30 maps to -10 and -30; sorting the corners gives x =
  // -30, width 20.
  Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 UiSpace::Inverse(Vector2 p) const {
  Vector2 s = scale;
  if (s.x == 0) s.x = 1e-6f;
  if (s.y == 0) s.y = 1e-6f;
  return (p - offset) / s;
}

RectLayoutResult LayoutRect(const RectLayoutInput& in, const Rect& parentRect,
                            const UiSpace& parentSpace) {
  const Vector2 pmin = parentRect.min(), psize = parentRect.size();
  const Vector2 aMin = pmin + in.anchorMin * psize;
  const Vector2 aMax = pmin + in.anchorMax * psize;
  // A 200 wide parent starting at 0, anchors 0 and 1, sizeDelta -20 and pivot 0.5 give width 180,
  // the pivot at 100 and a local x of -90.
  const Vector2 size = (aMax - aMin) + in.sizeDelta;
  const Vector2 pivotPos = aMin + (aMax - aMin) * in.pivot + in.anchoredPosition;
  RectLayoutResult r;
  r.localRect = {-size.x * in.pivot.x, -size.y * in.pivot.y, size.x, size.y};
  r.space.offset = parentSpace.Apply(pivotPos);
  // The element's own scale goes into the mapping, not into localRect, so children inherit it.
  r.space.scale = parentSpace.scale * in.localScale;
  return r;
}

float ScreenMatchScale(Vector2 screen, Vector2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float lw = std::log2(screen.x / reference.x);
  const float lh = std::log2(screen.y / reference.y);
  const float m = match < 0 ? 0 : (match > 1 ? 1 : match);
  // Ratios 2 and 0.5 at match 0.5 give 2^0 = 1, where a plain average would give 1.25.
  return std::exp2(lw + (lh - lw) * m);
}

bool PlaceElement(const GameObject& object, ElementPlacement& out) {
  // The chain from the object up to (not including) its root canvas's object.
  const GameObject* chain[64];
  int n = 0;
  Canvas* root = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) {
      root = c;
      break;
    }
    if (n == 64) return false;  // absurdly deep; not a UI we lay out
    chain[n++] = &t->gameObject();
  }
  if (!root) return false;
  const Vector2 size = root->size();
  Rect rect{0, 0, size.x, size.y};
  UiSpace space;
  // Outermost first, since LayoutRect needs the parent's finished rect and mapping. An empty
  // chain, for the canvas's own object, yields the full canvas.
  for (int i = n - 1; i >= 0; --i) {
    const RectTransform* rt = chain[i]->GetComponent<RectTransform>();
    if (!rt) continue;  // a plain object fills its parent
    RectLayoutInput in{rt->anchorMin, rt->anchorMax,
                       rt->pivot,     rt->anchoredPosition,
                       rt->sizeDelta, Vector2(chain[i]->transform().localScale())};
    RectLayoutResult r = LayoutRect(in, rect, space);
    rect = r.localRect;
    space = r.space;
  }
  out.localRect = rect;
  out.space = space;
  out.root = root;
  return true;
}

}  // namespace ws
