// The handle of a started routine, apart from the routine machinery (Routine.h), so a
// header can name it without pulling in coroutines and std::function.
#pragma once

#include <cstdint>

namespace ws {

// Identifies a started routine; empty (id 0) when nothing was started.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};
// True while the routine has neither finished nor been stopped.
bool IsRoutineRunning(RoutineHandle handle);

}  // namespace ws
