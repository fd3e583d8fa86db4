/*
 * Brings the slots of the three ad services to a known state.
 */
#include "tests/fakes/adlib/AdBackends.h"

#include "platform/adlib/AdMobLibrary.h"
#include "platform/adlib/MobVistaLibrary.h"
#include "platform/adlib/VideoAdService.h"
#include "platform/adlib/sandbox/SandboxBackends.h"
#include "platform/core/ServiceSlot.h"

namespace ws {

void UseSandboxAds() {
  // Clearing comes first because a slot's Install keeps a backend that is already there.
  ClearAdBackends();
  InstallSandboxBackends();
}

void ClearAdBackends() {
  ServiceSlot<admob::AdMobLibrary>::Replace(nullptr);
  ServiceSlot<mobvista::MobVistaLibrary>::Replace(nullptr);
  ServiceSlot<videoads::VideoAdService>::Replace(nullptr);
}

}  // namespace ws
