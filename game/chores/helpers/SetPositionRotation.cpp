/*
 * Tweens a target to a marker's pose on request. Start checks the required references, and Set
 * then starts the position and rotation tweens that the flags select, all with the same duration.
 */
#include "game/chores/helpers/SetPositionRotation.h"

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace ws {

void SetPositionRotation::Start() {
  if (!RequiredSet(*this)) idle_ = true;
}

void SetPositionRotation::Set() {
  // A call before Start (an event fired in the first frame) checks the references itself.
  if (idle_ || !target || !pos) return;
  if (setPos) {
    // The marker is read once per call, so moving it during the tween does not change the
    // destination.
    const Vector3 to = pos->position();
    if (y_change) {
      // Two single-axis tweens leave y untouched, where Move would drive it to the marker's height
      // as well.
      Tween::MoveX(*target, to.x, time);
      Tween::MoveZ(*target, to.z, time);
    } else {
      Tween::Move(*target, to, time);
    }
  }
  if (setRot) Tween::Rotate(*target, pos->eulerAngles(), time);
}

void SetPositionRotation::Reflect(TypeBuilder<SetPositionRotation>& t) {
  t.Field("setPos", &SetPositionRotation::setPos);
  t.Field("setRot", &SetPositionRotation::setRot);
  t.Field("y_change", &SetPositionRotation::y_change);
  t.Field("time", &SetPositionRotation::time);
  t.Field("target", &SetPositionRotation::target, kRequired);
  t.Field("pos", &SetPositionRotation::pos, kRequired);
  t.Op("Set", &SetPositionRotation::Set);
}

WORKSITE_COMPONENT(SetPositionRotation)

}  // namespace ws
