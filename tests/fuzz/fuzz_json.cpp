// The JSON reader, round-tripped: whatever parses must write out and read back as the
// same value, and writing that again must give the same text.
#include <cstdlib>

#include "platform/core/Value.h"
#include "tests/fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ws::fuzz::QuietLog();
  const ws::JsonParseResult first = ws::ParseJson(ws::fuzz::AsText(data, size));
  if (!first.ok()) return 0;
  const std::string written = ws::ToJson(first.value);
  const ws::JsonParseResult again = ws::ParseJson(written);
  if (!again.ok() || ws::ToJson(again.value) != written) std::abort();
  return 0;
}
