// The rules of one request of an ad sequence, apart from how a slot is shown: the
// facade plays its sequences with the real networks, the planning tool with assumed
// fills, and both follow exactly these steps and log the same lines.
//
// A request: the slot at the position is chosen and the position logged; a first
// request of a sequence with skipFirst ends there (the one-shot flag is read only when
// skipFirst is set). Otherwise the position advances (modulo the length), the new
// position and the slot's name are logged, and the slot is shown: "Network Shown
// Successfully" when it counts as shown, else the fail-over chain. The position
// advances before the show and whether or not it shows.
#pragma once

#include "ads/AdSequence.h"

namespace ws {

class SlotShower {
 public:
  virtual ~SlotShower() = default;
  // The slot a request chose (also when the first-request skip then ends it).
  virtual void SlotChosen(AdNetwork /*network*/) {}
  // Shows a slot; true when it counts as shown.
  virtual bool ShowSlot(AdNetwork network) = 0;
};

// One request of `sequence`. An empty slot list, or a position outside it, does
// nothing and logs nothing.
void PlaySequenceRequest(AdSequence& sequence, SlotShower& shower);

// After `current` showed nothing: logs "Failed: " + its name; stops when it is the
// first fail-over slot; otherwise shows `failOver` once, logs "fail over result "
// True/False, and when that failed and `failOver2` differs, shows `failOver2` (its
// result is not used).
void PlayFailover(AdNetwork current, AdNetwork failOver, AdNetwork failOver2, SlotShower& shower);

}  // namespace ws
