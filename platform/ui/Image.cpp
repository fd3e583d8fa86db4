/*
 * Draws one UI element as a single item on the draw list. Emit picks the rectangle, texture area
 * and colour, then adds a plain quad, or for a partial fill the triangles that FillTriangles cuts
 * from the rectangle. Those triangles are bare positions; Emit works out each texture coordinate
 * from where the point lies in the rectangle, so a changing fill uncovers the picture instead of
 * stretching it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/RectTransform.h"

namespace ws {

namespace {

constexpr float kDeg = Mathf::Deg2Rad;

// Where the ray from `c` at `angleDeg` leaves `r` (c inside or on the border).
Vector2 BorderPoint(const Rect& r, Vector2 c, float angleDeg) {
  Vector2 d{std::cos(angleDeg * kDeg), std::sin(angleDeg * kDeg)};
  // The limit starts huge and each axis the ray moves along lowers it to the side ahead. Near-zero
  // components are skipped to avoid wild quotients: at 90 degrees the float cosine is about -4e-8,
  // so only the top side counts.
  float t = 1e30f;
  if (d.x > 1e-7f) t = std::min(t, (r.xMax() - c.x) / d.x);
  if (d.x < -1e-7f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-7f) t = std::min(t, (r.yMax() - c.y) / d.y);
  if (d.y < -1e-7f) t = std::min(t, (r.y - c.y) / d.y);
  t = std::max(0.0f, t);
  Vector2 p = c + d * t;
  // Absorbs rounding in the product above, so a point never lands outside the rectangle and its
  // texture coordinate stays within the sprite.
  return {std::clamp(p.x, r.x, r.xMax()), std::clamp(p.y, r.y, r.yMax())};
}

// Two triangles sharing the diagonal from a to b, which must be opposite corners.
void Quad(Vector2 a, Vector2 b, std::vector<Vector2>& out) {
  out.insert(out.end(), {a, {b.x, a.y}, b, a, b, {a.x, b.y}});
}

}  // namespace

// Appends to `out` without clearing it; a zero amount or an empty rectangle adds nothing.
void FillTriangles(const Rect& r, FillMethod method, int origin, bool clockwise, float amount,
                   std::vector<Vector2>& out) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
  // Keeps the table lookups below in bounds by wrapping: 5 becomes 1 and -1 becomes 3.
  origin &= 3;
  if (method == FillMethod::Horizontal) {
    float w = r.width * amount;
    float x0 = origin == 1 ? r.xMax() - w : r.x;
    Quad({x0, r.y}, {x0 + w, r.yMax()}, out);
    return;
  }
  if (method == FillMethod::Vertical) {
    float h = r.height * amount;
    float y0 = origin == 1 ? r.yMax() - h : r.y;
    Quad({r.x, y0}, {r.xMax(), y0 + h}, out);
    return;
  }
  // Radial fills: a fan around a centre, sweeping `range` degrees in all from `start`.
  Vector2 c;
  float start, range;
  const float sign = clockwise ? -1.0f : 1.0f;  // angles grow counter-clockwise
  if (method == FillMethod::Radial360) {
    static const float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    c = r.center();
    start = kStart[origin];
    range = 360;
  } else if (method == FillMethod::Radial180) {
    // Centre on an edge's midpoint; `inward` points into the rect.
    static const float kInward[4] = {90, 0, -90, 180};  // bottom, left, top, right
    static const Vector2 kAt[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    c = r.min() + kAt[origin] * r.size();
    // Backs off half the range from the inward direction, against the sweep. Bottom origin,
    // clockwise: 90 + 90 = 180, so the fan runs from the left along the edge, over the top, to the
    // right at 0.
    start = kInward[origin] - sign * 90;
    range = 180;
  } else {
    static const float kInward[4] = {45, -45, -135,
                                     135};  // bottom-left, top-left, top-right, bottom-right
    static const Vector2 kAt[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    c = r.min() + kAt[origin] * r.size();
    start = kInward[origin] - sign * 45;
    range = 90;
  }
  const float sweep = range * amount;
  // Offsets in degrees along the sweep. Every rectangle corner inside the sweep needs its own
  // entry, because a triangle spanning two sides would cut that corner off.
  std::vector<float> angles{0};
  const Vector2 corners[4] = {r.min(), {r.xMax(), r.y}, r.max(), {r.x, r.yMax()}};
  for (const Vector2& k : corners) {
    Vector2 d = k - c;
    // A corner that is itself the centre, as in Radial90, has no direction.
    if (std::abs(d.x) < 1e-5f && std::abs(d.y) < 1e-5f) continue;
    float a = std::atan2(d.y, d.x) / kDeg;
    // Adding 720 keeps the fmod argument positive. With start 90 and clockwise, a corner at 45
    // degrees gives -(45 - 90) = 45.
    float rel = std::fmod(sign * (a - start) + 720.0f, 360.0f);  // along the sweep
    if (rel > 1e-4f && rel < sweep - 1e-4f) angles.push_back(rel);
  }
  angles.push_back(sweep);
  std::sort(angles.begin(), angles.end());
  // One triangle per neighbouring pair. A square half filled by Radial360 from the top has offsets
  // 0, 45, 135 and 180, hence three triangles.
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    Vector2 p0 = BorderPoint(r, c, start + sign * angles[i]);
    Vector2 p1 = BorderPoint(r, c, start + sign * angles[i + 1]);
    out.insert(out.end(), {c, p0, p1});
  }
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  if (!sprite) return;
  if (RectTransform* rt = GetComponent<RectTransform>()) {
    // With the anchors together sizeDelta is the full size; on stretched anchors the sprite's size
    // would be added to the anchor area.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = sprite->size();
  }
}

void Image::Emit(UiEmitter& out, const Rect& rectIn, const Color& tint, float opacity) {
  Rect rect = rectIn;
  Rect uv{0, 0, 1, 1};
  const Texture* tex = nullptr;
  if (sprite && sprite->texture) {
    tex = sprite->texture.get();
    uv = sprite->uvRect();
    // The draw item holds only a raw texture pointer, so the owning one is stored alongside the
    // list.
    out.keepAlive->push_back(sprite->texture);
    if (preserveAspect && sprite->rect.width > 0 && sprite->rect.height > 0 && rect.height > 0) {
      float aspect = sprite->rect.width / sprite->rect.height;
      // The longer side is cut: a 200 x 100 rectangle with a square sprite becomes 100 x 100,
      // moved 50 to the right.
      if (rect.width / rect.height > aspect) {
        float w = rect.height * aspect;
        rect = {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
      } else {
        float h = rect.width / aspect;
        rect = {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
      }
    }
  }
  const Color c = DrawColor(tint, opacity);
  UiDrawItem item;
  item.sortingOrder = out.sortingOrder;
  item.clip = out.clip;
  item.clipRect = out.clipRect;
  if (type == ImageType::Simple || fillAmount_ >= 1) {
    item.shape = UiQuad{rect, uv, c, tex};
    out.list->Add(std::move(item));
    return;
  }
  std::vector<Vector2> pts;
  FillTriangles(rect, fillMethod, fillOrigin, fillClockwise, fillAmount_, pts);
  if (pts.empty()) return;
  UiTriangles tris;
  tris.texture = tex;
  tris.vertices.reserve(pts.size());
  for (Vector2 p : pts) {
    // Position as a fraction of the rectangle, mapped into the sprite's texture area: a quarter
    // across, with uv x 0.5 and width 0.5, gives 0.625.
    Vector2 f = (p - rect.min()) / glm::max(rect.size(), Vector2(1e-6f));
    tris.vertices.push_back({p, uv.min() + f * uv.size(), c});
  }
  item.shape = std::move(tris);
  out.list->Add(std::move(item));
}

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Base<Graphic>();
  t.Field("sprite", &Image::sprite);
  t.Field("type", &Image::type);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillClockwise", &Image::fillClockwise);
  t.Field("preserveAspect", &Image::preserveAspect);
  // Goes through the setter, so loaded values are clamped as well.
  t.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
  t.Op("SetNativeSize", &Image::SetNativeSize);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::Image)
