// A span of whole seconds with the minutes and seconds components of a clock
// display (minutes run 0..59; whole hours are a separate component).
#pragma once

#include <cstdint>

namespace ws {

struct TimeSpan {
  int64_t totalSeconds = 0;

  int Hours() const { return static_cast<int>(totalSeconds / 3600); }
  int Minutes() const { return static_cast<int>(totalSeconds / 60 % 60); }
  int Seconds() const { return static_cast<int>(totalSeconds % 60); }
};

}  // namespace ws
