#include "platform/adlib/MobVistaLibrary.h"

#include "platform/adlib/sandbox/SandboxMobVista.h"
#include "platform/core/Engine.h"
#include "platform/core/TextForms.h"

namespace ws::mobvista {

std::string ToString(const RewardData& reward) {
  return reward.rewardName + " x" + FormatDouble(reward.rewardAmount);
}

void EventHub::Clear() { *this = EventHub{}; }

EventHub& Events() {
  static EventHub hub;
  // The handlers belong to objects of the world; Engine::Reset destroys them.
  static const bool clearedOnReset = (Engine::AddResetHook([] { hub.Clear(); }), true);
  (void)clearedOnReset;
  return hub;
}

namespace {
std::unique_ptr<MobVistaLibrary>& Installed() {
  static std::unique_ptr<MobVistaLibrary> backend;
  return backend;
}
}  // namespace

MobVistaLibrary& MobVistaLibrary::Get() {
  auto& backend = Installed();
  if (!backend) backend = std::make_unique<SandboxMobVista>();
  return *backend;
}

MobVistaLibrary& MobVistaLibrary::Install(std::unique_ptr<MobVistaLibrary> backend) {
  Installed() = std::move(backend);
  return Get();
}

}  // namespace ws::mobvista
