// The scenario-script reader: every step kind and its checks, without running anything.
#include "app/ScenarioScript.h"
#include "tests/fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ws::fuzz::QuietLog();
  ws::app::Script script;
  std::string error;
  (void)ws::app::Script::Parse(ws::fuzz::AsText(data, size), "fuzz.json", script, error);
  return 0;
}
