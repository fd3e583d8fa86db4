#include "platform/adlib/AdMobLibrary.h"

#include "platform/adlib/sandbox/SandboxAdMob.h"

namespace ws::admob {

namespace {
std::unique_ptr<AdMobLibrary>& Installed() {
  static std::unique_ptr<AdMobLibrary> backend;
  return backend;
}
}  // namespace

AdMobLibrary& AdMobLibrary::Get() {
  auto& backend = Installed();
  if (!backend) backend = std::make_unique<SandboxAdMob>();
  return *backend;
}

AdMobLibrary& AdMobLibrary::Install(std::unique_ptr<AdMobLibrary> backend) {
  Installed() = std::move(backend);
  return Get();
}

}  // namespace ws::admob
