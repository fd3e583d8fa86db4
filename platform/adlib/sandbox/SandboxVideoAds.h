// Sandbox of the engine's video-ad service for desktop and headless runs. Once
// initialised, each placement ("video", "rewardedVideo" and any other asked for)
// loads after the video network's latency and fills by its fill rate, retrying after
// the latency when it does not; after a show it loads again by itself. A show puts up
// the full-screen test ad (AdSandbox::overlay) and ends Finished when the test ad was
// up for the video length, Skipped when closed earlier, and Failed at once when the
// placement is not ready or another test ad is up.
//
// With AdSandboxSettings::videoUnsupportedDevice the service reports itself as not
// supported: Initialize does nothing and no placement is ever ready.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/adlib/VideoAdService.h"

namespace ws {

class SandboxVideoAds : public videoads::VideoAdService {
 public:
  SandboxVideoAds();

  bool isSupported() const override;
  bool isInitialized() const override { return state_->initialized; }
  void Initialize(std::string_view gameId) override;
  bool IsReady(std::string_view placementId) const override;
  void Show(std::string_view placementId) override;
  void Show(std::string_view placementId, videoads::ShowCallback onResult) override;

 private:
  enum class Placement { Loading, Ready, Showing };
  struct State {
    bool initialized = false;
    std::string gameId;
    std::map<std::string, Placement, std::less<>> placements;
    bool reportedNoFill = false;
  };
  static void Load(const std::shared_ptr<State>& state, const std::string& placement);

  std::shared_ptr<State> state_;
};

}  // namespace ws
