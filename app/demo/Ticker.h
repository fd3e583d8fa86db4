// Demo component: counts in game time and logs each count ("Tick 1", "Tick 2", ...);
// every `every` counts it fires onEvery, and after `limit` counts (0: never) it stops
// and logs "<label> done". Starts counting at Start.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace ws {

class Ticker : public Component {
 public:
  float interval = 1;          // seconds of game time between counts
  std::string label = "Tick";  // start of each log line
  int count = 0;               // counts so far
  int every = 0;               // fire onEvery each this many counts (0: never)
  int limit = 0;               // stop after this many counts (0: never)
  GameEvent onEvery;

  void Tick();
  void Restart();  // count from 0 again

  static void Reflect(TypeBuilder<Ticker>& t);

 private:
  void Start() override;
};

}  // namespace ws
