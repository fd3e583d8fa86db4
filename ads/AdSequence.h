// One rotating ad sequence: the slots played in turn, one per request, and two
// fail-over slots tried when the slot of a request has nothing to show. A plain
// record: scene data, configuration and the remote sequence file carry it. The
// position (`count`) and the first-request flag (`isFirst`) are run state and never
// part of a file; a sequence read from a file starts at position 0, flag set.
#pragma once

#include <vector>

#include "ads/AdNetwork.h"

namespace ws {

struct AdSequence {
  int count = 0;                           // index of the slot the next request plays
  std::vector<AdNetwork> adSequence;       // the slots in rotation order
  AdNetwork failOver = AdNetwork::EMPTY;   // tried first when a slot shows nothing
  AdNetwork failOver2 = AdNetwork::EMPTY;  // tried when failOver shows nothing too
  bool skipFirst = true;                   // the first request of a run shows nothing
  bool isFirst = true;                     // no request has read IsFirst yet

  int Count() const { return count; }
  void SetCount(int value) { count = value; }
  // One-shot: returns the flag and clears it.
  bool IsFirst() {
    bool was = isFirst;
    isFirst = false;
    return was;
  }

  static void Reflect(TypeBuilder<AdSequence>& t);
};

}  // namespace ws
