/*
 * Places world markers on the screen and adds them to the UI draw list. One overlay is registered
 * at a time; DrawWorldMarkers, called at the end of BuildDrawList, asks it for a pixel rectangle
 * per marker and skips those it refuses. MarkerScreenRect projects the marker through camera(),
 * sizes it by the default canvas scale and, if the marker wants it, keeps it on the screen.
 */
#include "platform/ui/WorldMarkerOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WorldMarker.h"

namespace ws {

namespace {
WorldMarkerOverlay*& Instance() {
  static WorldMarkerOverlay* overlay = nullptr;
  return overlay;
}
}  // namespace

WorldMarkerOverlay* WorldMarkerOverlay::instance() { return Instance(); }

void WorldMarkerOverlay::Awake() {
  if (Instance() && Instance() != this)
    Log::Warning("A second WorldMarkerOverlay replaces the first");
  Instance() = this;
  UiSystem::EnsureHooks();
}

void WorldMarkerOverlay::OnDestroy() {
  // An overlay that was replaced must not unregister its successor when it is destroyed.
  if (Instance() == this) Instance() = nullptr;
}

// Stores the camera active at this moment; camera() goes on using it until it is gone or disabled,
// and then falls back to the active one.
void WorldMarkerOverlay::FollowActiveCamera() { camera_ = Camera::active(); }

Camera* WorldMarkerOverlay::camera() const {
  Camera* c = camera_.get();
  if (c && c->isActiveAndEnabled()) return c;
  return Camera::active();
}

bool WorldMarkerOverlay::MarkerScreenRect(const WorldMarker& m, Rect& out) const {
  if (!renderEnabled_ || !isActiveAndEnabled() || !m.visible || !m.isActiveAndEnabled())
    return false;
  const Camera* cam = camera();
  if (!cam) return false;
  Vector3 s = cam->WorldToScreenPoint(m.transform().position() + m.offset);
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float scale = Canvas::DefaultScaleFactor();
  float swing = 1;
  // One sine cycle per pulsePeriod: pulse 0.1 swings a 48 pixel marker between 43.2 and 52.8. A
  // period of zero would divide by zero, so it leaves the size steady.
  if (m.pulse != 0 && m.pulsePeriod > 0)
    swing += m.pulse *
             static_cast<float>(std::sin(Time::unscaledTime() * 6.283185307179586 / m.pulsePeriod));
  const Vector2 size = m.size * scale * swing;
  Vector2 p{s.x, s.y};
  if (s.z <= 0) {
    if (!m.clampToScreen) return false;
    // Behind the camera the projection mirrors; point to the nearer edge instead.
    p = Vector2(w, h) - p;
    // On an 800 by 600 screen (200, 500) becomes (600, 0).
    p.y = 0;
  }
  // Tests the centre, so an unclamped marker may hang partly over the edge.
  const bool inside = p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h;
  if (!inside && !m.clampToScreen) return false;
  if (m.clampToScreen) {
    const float mx = edgeMargin * scale + size.x * 0.5f, my = edgeMargin * scale + size.y * 0.5f;
    // Half the screen bounds both limits, keeping low <= high for std::clamp: width 100 and mx 70
    // would give 70..30, but become 50..50 and centre the marker.
    p.x = std::clamp(p.x, std::min(mx, w * 0.5f), std::max(w - mx, w * 0.5f));
    p.y = std::clamp(p.y, std::min(my, h * 0.5f), std::max(h - my, h * 0.5f));
  }
  out = {p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y};
  return true;
}

void WorldMarkerOverlay::Reflect(TypeBuilder<WorldMarkerOverlay>& t) {
  t.Field("sortingOrder", &WorldMarkerOverlay::sortingOrder);
  t.Field("edgeMargin", &WorldMarkerOverlay::edgeMargin);
  t.Property("renderEnabled", &WorldMarkerOverlay::renderEnabled,
             &WorldMarkerOverlay::SetRenderEnabled);
  t.Op("SetRenderEnabled", &WorldMarkerOverlay::SetRenderEnabled);
  t.Op("FollowActiveCamera", &WorldMarkerOverlay::FollowActiveCamera);
}

namespace ui_detail {
void DrawWorldMarkers(UiEmitter& out) {
  WorldMarkerOverlay* overlay = WorldMarkerOverlay::instance();
  if (!overlay) return;
  for (WorldMarker* m : WorldMarker::All()) {
    Rect r;
    if (!overlay->MarkerScreenRect(*m, r)) continue;
    if (m->outline.a > 0) {
      // The same shape, larger and dark, behind the marker: it reads on any background.
      const float grow = m->outlineWidth * Canvas::DefaultScaleFactor();
      UiQuad back;
      back.rect = {r.x - grow, r.y - grow, r.width + 2 * grow, r.height + 2 * grow};
      back.color = m->outline;
      if (m->sprite && m->sprite->texture) {
        back.texture = m->sprite->texture.get();
        back.uv = m->sprite->uvRect();
      }
      out.list->AddQuad(back, overlay->sortingOrder);
    }
    UiQuad q;
    q.rect = r;
    q.color = m->color;
    if (m->sprite && m->sprite->texture) {
      q.texture = m->sprite->texture.get();
      q.uv = m->sprite->uvRect();
      // The quads hold raw texture pointers, so a shared owner is kept here while the list may
      // still be read. This one entry covers the outline too, which uses the same texture.
      out.keepAlive->push_back(m->sprite->texture);
    }
    out.list->AddQuad(q, overlay->sortingOrder);
  }
}
}  // namespace ui_detail

}  // namespace ws

WORKSITE_COMPONENT(ws::WorldMarkerOverlay)
