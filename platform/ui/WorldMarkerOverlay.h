// The one overlay that draws every world marker for a camera. Its existence is the
// test "markers are used in this scene" (instance() is nullptr without one). Game code
// turns all markers off and on with SetRenderEnabled and, after switching cameras,
// calls FollowActiveCamera so the markers are projected through the camera now active.
// Until FollowActiveCamera is first called, and whenever the chosen camera is gone or
// disabled, the overlay draws through the active camera.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/Rect.h"

namespace ws {

class WorldMarker;

class WorldMarkerOverlay : public Component {
 public:
  int sortingOrder = -1;  // below canvases of order 0 (the HUD draws over markers)
  float edgeMargin = 24;  // reference pixels kept from the screen edge when clamped

  static WorldMarkerOverlay* instance();

  bool renderEnabled() const { return renderEnabled_; }
  void SetRenderEnabled(bool on) { renderEnabled_ = on; }
  void FollowActiveCamera();
  // The camera the markers are drawn for now (nullptr: none).
  Camera* camera() const;

  // Where `marker` is drawn this frame, in screen pixels; false when it is not drawn.
  bool MarkerScreenRect(const WorldMarker& marker, Rect& out) const;

  static void Reflect(TypeBuilder<WorldMarkerOverlay>& t);

 private:
  void Awake() override;
  void OnDestroy() override;

  bool renderEnabled_ = true;
  Ref<Camera> camera_;
};

}  // namespace ws
