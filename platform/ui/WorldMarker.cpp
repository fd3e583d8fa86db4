/*
 * Keeps a list of enabled markers for the overlay to draw. OnEnable and OnDisable add and remove
 * raw pointers, so the list does not own the markers, and its order, that of enabling, is the
 * order in which DrawWorldMarkers adds them.
 */
#include "platform/ui/WorldMarker.h"

#include <algorithm>

#include "platform/ui/UiSystem.h"

namespace ws {

namespace {
std::vector<WorldMarker*>& Markers() {
  static std::vector<WorldMarker*> list;
  return list;
}
}  // namespace

const std::vector<WorldMarker*>& WorldMarker::All() { return Markers(); }

void WorldMarker::OnEnable() {
  Markers().push_back(this);
  // A marker may start up before a canvas or overlay has installed the frame hooks.
  UiSystem::EnsureHooks();
}

void WorldMarker::OnDisable() { std::erase(Markers(), this); }

void WorldMarker::Reflect(TypeBuilder<WorldMarker>& t) {
  t.Field("sprite", &WorldMarker::sprite);
  t.Field("color", &WorldMarker::color);
  t.Field("size", &WorldMarker::size);
  t.Field("offset", &WorldMarker::offset);
  t.Field("clampToScreen", &WorldMarker::clampToScreen);
  t.Field("visible", &WorldMarker::visible);
  t.Field("outline", &WorldMarker::outline);
  t.Field("outlineWidth", &WorldMarker::outlineWidth);
  t.Field("pulse", &WorldMarker::pulse);
  t.Field("pulsePeriod", &WorldMarker::pulsePeriod);
  t.Op("Show", &WorldMarker::Show);
  t.Op("Hide", &WorldMarker::Hide);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::WorldMarker)
