// Test-scene driver of the cross-promotion panel: its two buttons find the panel in
// the loaded scenes (it lives under the facade) and show it or make it fetch again.
#pragma once

#include "platform/core/Component.h"

namespace ws {

class TestPromo : public Component {
 public:
  void btnPelmoShowAds();
  void btnPelmoRequestAds();

  static void Reflect(TypeBuilder<TestPromo>& t);
};

}  // namespace ws
