#include "platform/adlib/AdMobLibrary.h"

#include "platform/core/ServiceSlot.h"

namespace ws::admob {

AdMobLibrary& AdMobLibrary::Get() { return ServiceSlot<AdMobLibrary>::Get(); }

AdMobLibrary& AdMobLibrary::Install(std::unique_ptr<AdMobLibrary> backend) {
  return ServiceSlot<AdMobLibrary>::Install(std::move(backend));
}

}  // namespace ws::admob
