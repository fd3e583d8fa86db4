/*
 * Exposes a template reference and a list of transforms through reflection, without acting on
 * either.
 */
#include "game/chores/helpers/ReplacewithPrefab.h"

#include "platform/core/Reflection.h"

namespace ws {

void ReplacewithPrefab::Reflect(TypeBuilder<ReplacewithPrefab>& t) {
  t.Field("prefab", &ReplacewithPrefab::prefab);
  t.Field("ToReplace", &ReplacewithPrefab::ToReplace);
}

WORKSITE_COMPONENT(ReplacewithPrefab)

}  // namespace ws
