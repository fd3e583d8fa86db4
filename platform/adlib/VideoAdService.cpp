#include "platform/adlib/VideoAdService.h"

#include "platform/core/ServiceSlot.h"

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

VideoAdService& VideoAdService::Get() { return ServiceSlot<VideoAdService>::Get(); }

VideoAdService& VideoAdService::Install(std::unique_ptr<VideoAdService> backend) {
  return ServiceSlot<VideoAdService>::Install(std::move(backend));
}

}  // namespace ws::videoads
