#include "platform/adlib/VideoAdService.h"

#include "platform/adlib/sandbox/SandboxVideoAds.h"

namespace ws::videoads {

std::string_view ToString(ShowResult result) {
  switch (result) {
    case ShowResult::Finished:
      return "Finished";
    case ShowResult::Skipped:
      return "Skipped";
    case ShowResult::Failed:
      break;
  }
  return "Failed";
}

namespace {
std::unique_ptr<VideoAdService>& Installed() {
  static std::unique_ptr<VideoAdService> backend;
  return backend;
}
}  // namespace

VideoAdService& VideoAdService::Get() {
  auto& backend = Installed();
  if (!backend) backend = std::make_unique<SandboxVideoAds>();
  return *backend;
}

VideoAdService& VideoAdService::Install(std::unique_ptr<VideoAdService> backend) {
  Installed() = std::move(backend);
  return Get();
}

}  // namespace ws::videoads
