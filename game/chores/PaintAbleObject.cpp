#include "game/chores/PaintAbleObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/MeshRenderer.h"

namespace ws {

void PaintAbleObject::Awake() {
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) return;  // nothing to paint; the painter reports the missing renderer
  // material() makes this renderer's own material; its textures are still the shared
  // ones, so the decal itself is copied too.
  MaterialPtr own = renderer->material();
  TexturePtr decal = own->GetTexture("_DecalTex");
  own->SetTexture("_DecalTex", decal ? decal->Duplicate() : nullptr);
}

void PaintAbleObject::Reflect(TypeBuilder<PaintAbleObject>&) {}

WORKSITE_COMPONENT(PaintAbleObject)

}  // namespace ws
