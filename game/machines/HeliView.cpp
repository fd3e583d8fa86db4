/*
 * Start and OnEnable jump the camera to its pose with a blend of 1; LateUpdate closes only part of
 * the gap, and only the position is eased.
 */
#include "game/machines/HeliView.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ws {

void HeliView::Start() {
  if (!RequiredSet(*this)) {
    idle_ = true;
    return;
  }
  GameObject* cam = GameObject::FindWithTag("GamePlayCam");
  if (cam) camera_ = &cam->transform();
  Place(1);
}

void HeliView::OnEnable() {
  // Before Start has run, camera_ is empty and this does nothing.
  if (!idle_ && camera_ && target) Place(1);
}

void HeliView::LateUpdate() {
  if (idle_ || !camera_ || !target) return;
  // The exponential makes the easing independent of frame rate: follow 4 and 0.02 s give about
  // 0.077, and two 0.01 s frames cover the same share.
  Place(1 - std::exp(-follow * Time::deltaTime()));
}

// The heading is the target's forward laid flat: tilting forward or rolling does not
// swing the view.
void HeliView::Place(float blend) {
  if (!camera_) return;
  Vector3 heading = target->forward();
  heading.y = 0;
  // A target facing straight up or down leaves nothing to normalize.
  if (glm::length(heading) < 1e-4f) heading = Vector3(0, 0, 1);
  heading = glm::normalize(heading);
  const Vector3 focus = target->position();
  const Vector3 wanted = focus - heading * distance + Vector3(0, height, 0);
  const Vector3 pos = camera_->position() + (wanted - camera_->position()) * blend;
  // Aimed from the eased position, so the look point stays centred while the camera lags.
  const Vector3 look = focus + heading * lookAhead - Vector3(0, lookBelow, 0) - pos;
  camera_->SetPositionAndRotation(pos, LookRotation(look));
}

void HeliView::Reflect(TypeBuilder<HeliView>& t) {
  t.Field("target", &HeliView::target, kRequired);
  t.Field("distance", &HeliView::distance);
  t.Field("height", &HeliView::height);
  t.Field("lookAhead", &HeliView::lookAhead);
  t.Field("lookBelow", &HeliView::lookBelow);
  t.Field("follow", &HeliView::follow);
}

WORKSITE_COMPONENT(HeliView)

}  // namespace ws
