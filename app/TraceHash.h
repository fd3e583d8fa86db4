// The state of a run as one number: every object's world pose and every component's
// reflected fields, walked in hierarchy order over the loaded scenes, hashed (64-bit
// FNV-1a over their JSON text). Two runs of one script that end with the same hash ended
// in the same state, to the last bit of every float.
#pragma once

#include <cstdint>
#include <string>

namespace ws::app {

// `dump`, when given, receives the hashed text, one line per object and component, so
// two runs that differ can be compared line by line.
uint64_t TraceHash(std::string* dump = nullptr);
std::string TraceHashText(uint64_t hash);  // 16 hex digits

}  // namespace ws::app
