// A dry run of ad sequences for the maker: for each request, which slot it plays,
// whether the first-request skip ends it, and where the fail-over chain goes, given
// which networks have an ad loaded. It runs the facade's own sequence rules
// (SequencePlayer), so a remote file can be checked before it is published.
//
// EMPTY, PELMOINTERSTITIAL and values outside the enum always count as shown; every
// other slot shows exactly when its network is in `loaded`. Loaded networks stay
// loaded from request to request (reloads are assumed to succeed).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "ads/AdSequence.h"

namespace ws {

struct PlannedRequest {
  bool played = false;  // false: skipped, or nothing to play
  int position = -1;    // position the request read; -1 for an empty list
  AdNetwork slot = AdNetwork::EMPTY;
  // Every slot shown, in order (the slot itself, then fail-overs), with its result.
  std::vector<std::pair<AdNetwork, bool>> attempts;
};

// The next `requests` requests of `sequence` (a copy: the caller's stays as it was).
std::vector<PlannedRequest> PlanRequests(AdSequence sequence, int requests,
                                         const std::set<AdNetwork>& loaded);

// The plan of sequences 0 and 1 as text, one line per request:
//   sequence 0: [1 ADMOBINTERSTITIAL, 3 PELMOINTERSTITIAL] failOver 2 ... skipFirst true
//     request 1: position 0 ADMOBINTERSTITIAL, skipped (first request)
//     request 2: position 0 ADMOBINTERSTITIAL not loaded -> fail over ... shown
std::string FormatPlan(const std::vector<AdSequence>& sequences, int requests,
                       const std::set<AdNetwork>& loaded);

}  // namespace ws
