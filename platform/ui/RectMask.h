// Clips the elements below it to its own rectangle: parts outside are neither drawn nor
// hit (the pages of a scroller outside its viewport).
#pragma once

#include "platform/core/Component.h"

namespace ws {

class RectMask : public Component {
 public:
  static void Reflect(TypeBuilder<RectMask>& t);
};

}  // namespace ws
