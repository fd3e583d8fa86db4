// The level chosen in the menus, carried into the gameplay scene (which is loaded and
// unloaded while the menus stay). Numbered from 1; 0 until a level is played.
#pragma once

#include "platform/core/Reflection.h"

namespace ws {

class GlobalClass {
 public:
  static inline int startlevel = 0;

  static void Reflect(TypeBuilder<GlobalClass>& t);
};

}  // namespace ws
