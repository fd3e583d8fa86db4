/*
 * Fills the three ad service slots with sandbox backends, handing each over as a unique_ptr so
 * that ownership leaves this function with the call.
 */
#include "platform/adlib/sandbox/SandboxBackends.h"

#include <memory>

#include "platform/adlib/sandbox/SandboxAdMob.h"
#include "platform/adlib/sandbox/SandboxMobVista.h"
#include "platform/adlib/sandbox/SandboxVideoAds.h"
#include "platform/core/ServiceSlot.h"

namespace ws {

void InstallSandboxBackends() {
  ServiceSlot<admob::AdMobLibrary>::Install(std::make_unique<SandboxAdMob>());
  ServiceSlot<mobvista::MobVistaLibrary>::Install(std::make_unique<SandboxMobVista>());
  ServiceSlot<videoads::VideoAdService>::Install(std::make_unique<SandboxVideoAds>());
}

}  // namespace ws
