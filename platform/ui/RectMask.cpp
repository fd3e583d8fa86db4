/*
 * Registers a component with no reflected fields; its presence is the setting.
 */
#include "platform/ui/RectMask.h"

#include "platform/core/Reflection.h"

namespace ws {
void RectMask::Reflect(TypeBuilder<RectMask>&) {}
}  // namespace ws

WORKSITE_COMPONENT(ws::RectMask)
