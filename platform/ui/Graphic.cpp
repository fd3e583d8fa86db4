#include "platform/ui/Graphic.h"

#include "platform/core/Reflection.h"

namespace ws {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
  t.Property("alpha", &Graphic::alpha, &Graphic::SetAlpha, kNotSerialized);
}

}  // namespace ws

// Known by name so that scene references to "any graphic" resolve (a button's target).
WORKSITE_COMPONENT(ws::Graphic)
