#include "platform/adlib/MobVistaLibrary.h"

#include "platform/core/Engine.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/TextForms.h"

namespace ws::mobvista {

std::string ToString(const RewardData& reward) {
  return reward.rewardName + " x" + FormatDouble(reward.rewardAmount);
}

void EventHub::Clear() { *this = EventHub{}; }

namespace {
// The handlers belong to objects of the world; Engine::Reset destroys them, so the hub
// empties itself on every reset.
struct ClearedOnReset {
  EventHub hub;
  ClearedOnReset() {
    Engine::AddResetHook([this] { hub.Clear(); });
  }
};
}  // namespace

EventHub& Events() {
  static ClearedOnReset events;
  return events.hub;
}

MobVistaLibrary& MobVistaLibrary::Get() { return ServiceSlot<MobVistaLibrary>::Get(); }

MobVistaLibrary& MobVistaLibrary::Install(std::unique_ptr<MobVistaLibrary> backend) {
  return ServiceSlot<MobVistaLibrary>::Install(std::move(backend));
}

}  // namespace ws::mobvista
