/*
 * Copies this object's world pose to the tagged camera once, at Start; if no object has the tag,
 * nothing happens.
 */
#include "game/machines/CraneView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace ws {

void CraneView::Start() {
  if (GameObject* cam = GameObject::FindWithTag("GamePlayCam"))
    cam->transform().SetPositionAndRotation(transform().position(), transform().rotation());
}

void CraneView::Reflect(TypeBuilder<CraneView>&) {}

WORKSITE_COMPONENT(CraneView)

}  // namespace ws
