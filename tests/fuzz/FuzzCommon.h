// Shared set-up of the fuzz targets: a quiet log (the readers log every bad input, which
// would drown the fuzzer's own output) and a headless engine to build scenes into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"

namespace ws::fuzz {

inline void QuietLog() {
  Log::SetEchoToStderr(false);
  Log::ClearHistory();
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace ws::fuzz
