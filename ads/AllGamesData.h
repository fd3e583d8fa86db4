// The remote sequence file: the ad sequences (index = sequence id) and the bundle
// identifiers of the games the file applies to. Read and written with the engine's
// JSON utility: one compact object, keys in field order.
#pragma once

#include <string>
#include <vector>

#include "ads/AdSequence.h"

namespace ws {

struct AllGamesData {
  std::vector<AdSequence> Adsequence;
  std::vector<std::string> AllBundleIds;

  static void Reflect(TypeBuilder<AllGamesData>& t);
};

}  // namespace ws
