/*
 * Registers both fields for reflection, in the order the file writes them.
 */
#include "ads/AllGamesData.h"

namespace ws {

void AllGamesData::Reflect(TypeBuilder<AllGamesData>& t) {
  t.Field("Adsequence", &AllGamesData::Adsequence);
  t.Field("AllBundleIds", &AllGamesData::AllBundleIds);
}

WORKSITE_RECORD(AllGamesData)

}  // namespace ws
