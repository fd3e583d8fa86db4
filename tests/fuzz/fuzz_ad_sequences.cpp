// The remote ad-sequence file, read as the facade reads it at every start.
#include "ads/AllGamesData.h"
#include "platform/core/JsonUtility.h"
#include "tests/fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ws::fuzz::QuietLog();
  ws::AllGamesData file;
  std::string error;
  if (ws::JsonUtility::FromJson(ws::fuzz::AsText(data, size), file, error))
    (void)ws::JsonUtility::ToJson(file);
  return 0;
}
