/*
 * Copies one transform's world position to another on each physics step, once Start has checked
 * that both are set.
 */
#include "game/chores/helpers/PositionMapper.h"

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ws {

void PositionMapper::Start() {
  // Nothing here clears idle_ again, so a reference filled in later does not start the following.
  if (!RequiredSet(*this)) idle_ = true;
}

void PositionMapper::FixedUpdate() {
  // Either side may be destroyed while the level runs.
  if (idle_ || !target || !follower) return;
  follower->SetPosition(target->position());
}

void PositionMapper::Reflect(TypeBuilder<PositionMapper>& t) {
  t.Field("target", &PositionMapper::target, kRequired);
  t.Field("follower", &PositionMapper::follower, kRequired);
}

WORKSITE_COMPONENT(PositionMapper)

}  // namespace ws
