/*
 * Copies a marker's pose onto its own object immediately, with one operation for each pairing of
 * position or rotation with world or local space. Each does nothing when given a null marker.
 */
#include "game/chores/helpers/SetTransform.h"

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ws {

void SetTransform::SetPos(Transform* pos) {
  if (!pos) return;
  Vector3 to = pos->position();
  // With the marker at (1, 5, 2) and this object at height 3, the result is (1, 3, 2).
  if (ignore_y) to.y = transform().position().y;
  transform().SetPosition(to);
}

void SetTransform::SetLocalPos(Transform* pos) {
  if (!pos) return;
  Vector3 to = pos->localPosition();
  // The height kept is the local one, to match the space being written.
  if (ignore_y) to.y = transform().localPosition().y;
  transform().SetLocalPosition(to);
}

void SetTransform::SetRot(Transform* pos) {
  if (pos) transform().SetEulerAngles(pos->eulerAngles());
}

void SetTransform::SetLocalRot(Transform* pos) {
  if (pos) transform().SetLocalEulerAngles(pos->localEulerAngles());
}

void SetTransform::Reflect(TypeBuilder<SetTransform>& t) {
  t.Field("ignore_y", &SetTransform::ignore_y);
  t.Op("SetPos", &SetTransform::SetPos);
  t.Op("SetLocalPos", &SetTransform::SetLocalPos);
  t.Op("SetRot", &SetTransform::SetRot);
  t.Op("SetLocalRot", &SetTransform::SetLocalRot);
}

WORKSITE_COMPONENT(SetTransform)

}  // namespace ws
