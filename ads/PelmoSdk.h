// The ad facade, reached through `PelmoSdk::Instance` while it exists. This is the
// small stand-in the game flow is built against: every request is written to the log
// and nothing is shown. The full facade (sequences, networks, banner, analytics)
// replaces this file pair and keeps these operations.
//
// Awake: the first facade becomes Instance and survives scene changes; a later copy
// destroys its own object.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ws {

class PelmoSdk : public Component {
 public:
  static inline Ref<PelmoSdk> Instance;

  // Plays ad sequence `index` (0: level start, 1: pause and end screens).
  void ShowSequence(int index);
  void ShowBanner();
  void HideBanner();
  // Store links: the maker's other games, and this game's rating page.
  std::string MoreFunURL() const;
  std::string RateUsURL() const;

  static void Reflect(TypeBuilder<PelmoSdk>& t);

 private:
  void Awake() override;
};

}  // namespace ws
