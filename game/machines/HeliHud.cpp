/*
 * Measures every frame and stores the results in two fields before formatting them, so the figures
 * stay current even when no text was found.
 */
#include "game/machines/HeliHud.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace ws {

namespace {
constexpr float kRange = 500;  // metres searched below the helicopter
}  // namespace

void HeliHud::Start() {
  if (!RequiredSet(*this)) {
    idle_ = true;
    return;
  }
  // An empty path or an object without a Text leaves text_ empty; that does not set idle_, so
  // measuring goes on.
  GameObject* go = text.empty() ? nullptr : GameObject::FindByPath(text);
  text_ = go ? go->GetComponent<Text>() : nullptr;
}

void HeliHud::Update() {
  if (idle_) return;
  RaycastHit hit;
  const Vector3 origin = body->position();
  // A miss is stored as 500, so that reading stands for no ground found within range.
  heightAboveGround =
      Physics::Raycast(origin, Vector3(0, -1, 0), hit, kRange) ? hit.distance : kRange;
  ropeLength = rope->totalLength();
  if (!text_) return;
  char line[64];
  std::snprintf(line, sizeof line, "HEIGHT %.1f m    ROPE %.1f m", heightAboveGround, ropeLength);
  text_->text = line;
}

void HeliHud::Reflect(TypeBuilder<HeliHud>& t) {
  t.Field("body", &HeliHud::body, kRequired);
  t.Field("rope", &HeliHud::rope, kRequired);
  t.Field("text", &HeliHud::text);
  t.Field("heightAboveGround", &HeliHud::heightAboveGround, kReadOnly | kNotSerialized);
  t.Field("ropeLength", &HeliHud::ropeLength, kReadOnly | kNotSerialized);
}

WORKSITE_COMPONENT(HeliHud)

}  // namespace ws
