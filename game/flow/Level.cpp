/*
 * Registers the level record; the field name is its JSON key.
 */
#include "game/flow/Level.h"

namespace ws {

void Level::Reflect(TypeBuilder<Level>& t) { t.Field("locked", &Level::locked); }

WORKSITE_RECORD(Level)

}  // namespace ws
