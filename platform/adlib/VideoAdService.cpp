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

namespace {
// What answers when no backend is installed: a device the service does not run on.
class NoVideoAds : public VideoAdService {
 public:
  bool isSupported() const override { return false; }
  bool isInitialized() const override { return false; }
  void Initialize(std::string_view) override {}
  bool IsReady(std::string_view) const override { return false; }
  void Show(std::string_view) override {}
  // Nothing is ever ready, so every show fails at once.
  void Show(std::string_view, ShowCallback onResult) override {
    if (onResult) onResult(ShowResult::Failed);
  }
};
}  // namespace

VideoAdService& VideoAdService::Get() {
  static NoVideoAds none;
  return ServiceSlot<VideoAdService>::GetOr(none);
}

}  // namespace ws::videoads
