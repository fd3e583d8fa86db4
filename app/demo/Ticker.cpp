/*
 * Counts on a repeating timer that Start or Restart sets going and Tick cancels at the limit.
 */
#include "app/demo/Ticker.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace ws {

void Ticker::Start() {
  if (interval > 0) InvokeRepeating("Tick", interval, interval);
}

void Ticker::Tick() {
  ++count;
  Log::Info(label + " " + std::to_string(count));
  // With every 3, counts 3 and 6 fire; the event comes before the limit check, so a last count can
  // fire too.
  if (every > 0 && count % every == 0) onEvery.Invoke();
  if (limit > 0 && count >= limit) {
    CancelInvoke("Tick");
    Log::Info(label + " done");
  }
}

void Ticker::Restart() {
  count = 0;
  // Drops the running timer first, so counts do not come from two at once.
  CancelInvoke("Tick");
  if (interval > 0) InvokeRepeating("Tick", interval, interval);
}

void Ticker::Reflect(TypeBuilder<Ticker>& t) {
  t.Field("interval", &Ticker::interval);
  t.Field("label", &Ticker::label);
  t.Field("count", &Ticker::count);
  t.Field("every", &Ticker::every);
  t.Field("limit", &Ticker::limit);
  t.Field("onEvery", &Ticker::onEvery);
  t.Op("Tick", &Ticker::Tick);
  t.Op("Restart", &Ticker::Restart);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::Ticker)
