// Sandbox MobVista backend for desktop and headless runs. Requests load after the
// MobVista network's latency and fill by its fill rate (AdSandboxSettings); shows put
// up the full-screen test ad (AdSandbox::overlay). Events go to mobvista::Events():
// loaded or failed after a request; shown, clicked (a tap on the test ad) and
// dismissed or closed as the test ad is shown, tapped and closed; shown-failed for a
// unit that is not loaded (or while another test ad is up). A rewarded video closed
// after its video length reports a converted reward.
//
// Requests before Configure, or for a unit that was never registered, fail with a
// message saying so. A shown ad must be requested again.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/adlib/MobVistaLibrary.h"

namespace ws {

class SandboxMobVista : public mobvista::MobVistaLibrary {
 public:
  SandboxMobVista();

  void Configure(std::string_view appId, std::string_view apiKey) override;
  void LoadInterstitialUnits(const std::vector<mobvista::InterstitialInfo>& units) override;
  void RequestInterstitial(std::string_view adUnitId) override;
  void ShowInterstitial(std::string_view adUnitId) override;
  void LoadRewardedVideoUnits(const std::vector<std::string>& adUnitIds) override;
  void RequestRewardedVideo(std::string_view adUnitId) override;
  bool IsVideoReadyToPlay(std::string_view adUnitId) const override;
  void ShowRewardedVideo(std::string_view adUnitId, std::string_view rewardId,
                         std::string_view userId) override;
  void CleanAllVideoFileCache(std::string_view adUnitId) override;

 private:
  // Scheduled actions hold it weakly: once the backend is replaced they do nothing.
  struct State {
    bool configured = false;
    std::set<std::string, std::less<>> interstitialUnits, rewardedUnits;
    std::map<std::string, bool, std::less<>> interstitialLoaded, videoReady;
  };
  std::shared_ptr<State> state_;
};

}  // namespace ws
