// Small steps the flow components share: showing and hiding panels that may be
// missing from a scene, the world markers, and the percentage texts of gauges.
#pragma once

#include <string>

#include "platform/ui/Panel.h"
#include "platform/ui/WorldMarkerOverlay.h"

namespace ws::flow {

// To show a panel is to activate its object and start its show animation.
inline void Show(Panel* panel) {
  if (panel) panel->Show();
}
inline void Hide(Panel* panel) {
  if (panel) panel->Hide();
}

// World markers show while play goes on and hide behind the pause, mission and end panels.
inline void SetMarkers(bool on) {
  if (WorldMarkerOverlay* overlay = WorldMarkerOverlay::instance()) overlay->SetRenderEnabled(on);
}

// "49%" for 0.499: the fraction times 100, truncated.
inline std::string Percent(float fraction) {
  return std::to_string(static_cast<int>(fraction * 100)) + "%";
}

}  // namespace ws::flow
