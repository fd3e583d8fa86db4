// Stored progress of one level. Saved as compact JSON, {"locked":true}, under
// "LevelData" + the level's 0-based index. A missing record reads as the default,
// which is playable.
#pragma once

#include "platform/core/Reflection.h"

namespace ws {

struct Level {
  bool locked = false;  // true while the level cannot be played

  static void Reflect(TypeBuilder<Level>& t);
};

}  // namespace ws
