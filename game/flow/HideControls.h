// Switches control groups from a scene event: every group in DeactiveControls off,
// then every group in ActiveControls on (a group in both ends on).
#pragma once

#include <vector>

#include "game/flow/Control.h"
#include "platform/core/Component.h"

namespace ws {

class HideControls : public Component {
 public:
  std::vector<Control> DeactiveControls;
  std::vector<Control> ActiveControls;

  void HideShowControls();

  static void Reflect(TypeBuilder<HideControls>& t);
};

}  // namespace ws
