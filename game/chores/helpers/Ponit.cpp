/*
 * Holds one claim flag that Start clears, whatever value the scene stored.
 */
#include "game/chores/helpers/Ponit.h"

#include "platform/core/Reflection.h"

namespace ws {

void Ponit::Start() { Assigned = false; }

void Ponit::Reflect(TypeBuilder<Ponit>& t) { t.Field("Assigned", &Ponit::Assigned); }

WORKSITE_COMPONENT(Ponit)

}  // namespace ws
