// The ad tools of the `worksite` executable, for the maker of the remote sequence file:
//
//   worksite ads-json --config FILE [--out FILE]
//       writes the remote file text for the sequences and bundle identifiers in FILE
//       (the generator's data: {"Adsequence": [...], "AllBundleIds": [...]}, slots by
//       number or name), exactly as the game's generator component writes it.
//   worksite ads-plan --requests N [--file remote.json] [--bundle-id ID] [--admob-interstitial ...]
//       prints, for sequences 0 and 1, what each of the next N requests would play,
//       skip or fail over to, given which networks have an ad loaded.
#pragma once

#include <ostream>

namespace ws::app {

// True when argv[1] names one of these commands.
bool IsAdsCommand(int argc, char** argv);
// Runs the command; 0 on success, 1 when there is nothing to write, 2 for bad options
// or an unreadable file (one line on `err` says why).
int RunAdsCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace ws::app
