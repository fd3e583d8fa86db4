/*
 * Plays the MobVista side of the sandbox, reporting through the Events() hub instead of through ad
 * objects. The library must be configured and a unit registered before a request can load; a fill
 * marks the unit ready, and a successful show uses up that mark. The marks live in a shared State
 * that pending loads hold weakly, so a load that comes due after the backend is gone does nothing.
 * Outcomes, refusals included, are raised from a later poll, not inside the call.
 */
#include "platform/adlib/sandbox/SandboxMobVista.h"

#include "platform/adlib/sandbox/AdSandbox.h"
#include "platform/core/Log.h"

namespace ws {

using namespace mobvista;

namespace {
const SandboxNetworkSettings& Network() { return AdSandbox::Get().settings().mobvista; }

// Raises an event of the hub on the next poll.
template <class F>
void Soon(F raise) {
  AdSandbox::Get().After(0, std::move(raise));
}
}  // namespace

SandboxMobVista::SandboxMobVista() : state_(std::make_shared<State>()) {}

void SandboxMobVista::Configure(std::string_view, std::string_view) { state_->configured = true; }

void SandboxMobVista::LoadInterstitialUnits(const std::vector<InterstitialInfo>& units) {
  // Adds to the units of earlier calls; naming a unit twice changes nothing.
  for (const auto& u : units) state_->interstitialUnits.insert(u.adUnitId);
}

void SandboxMobVista::RequestInterstitial(std::string_view adUnitId) {
  // Copied because the scheduled steps run after the caller's view may have ended.
  std::string unit(adUnitId);
  if (!state_->configured || !state_->interstitialUnits.contains(unit)) {
    // A missing configuration is reported ahead of an unknown unit. Either way the request fails
    // without waiting out the latency or using a fill draw.
    std::string why = !state_->configured ? "the library is not configured"
                                          : "interstitial unit " + unit + " is not registered";
    Soon([why] { Events().InterstitialFailed(why); });
    return;
  }
  AdSandbox::Get().After(Network().loadLatencySeconds, [weak = std::weak_ptr(state_), unit] {
    auto state = weak.lock();
    if (!state) return;
    if (AdSandbox::Get().Fills(Network())) {
      state->interstitialLoaded[unit] = true;
      Events().InterstitialLoaded();
    } else {
      // The mark is left alone, so a unit that loaded earlier can still be shown after a failed
      // request.
      Events().InterstitialFailed(Network().failureMessage);
    }
  });
}

void SandboxMobVista::ShowInterstitial(std::string_view adUnitId) {
  std::string unit(adUnitId);
  auto loaded = state_->interstitialLoaded.find(unit);
  OverlayActions actions;
  actions.onClick = [] { Events().InterstitialClicked(); };
  actions.onClosed = [](bool) { Events().InterstitialDismissed(); };
  // The order of the tests matters: ShowOverlay puts the ad up, so it may be reached only for a
  // loaded unit. A missing load and a busy overlay both end in the same event.
  if (loaded == state_->interstitialLoaded.end() || !loaded->second ||
      !AdSandbox::Get().ShowOverlay("MobVista", "interstitial", unit, std::move(actions))) {
    Soon([unit] { Events().InterstitialShownFailed(unit); });
    return;
  }
  // Reached only once the ad is up, so a refused show does not cost the unit its load.
  loaded->second = false;
  Soon([] { Events().InterstitialShown(); });
}

void SandboxMobVista::LoadRewardedVideoUnits(const std::vector<std::string>& adUnitIds) {
  state_->rewardedUnits.insert(adUnitIds.begin(), adUnitIds.end());
}

void SandboxMobVista::RequestRewardedVideo(std::string_view adUnitId) {
  std::string unit(adUnitId);
  if (!state_->configured || !state_->rewardedUnits.contains(unit)) {
    std::string why = !state_->configured ? "the library is not configured"
                                          : "rewarded unit " + unit + " is not registered";
    Soon([why] { Events().RewardedVideoFailed(why); });
    return;
  }
  AdSandbox::Get().After(Network().loadLatencySeconds, [weak = std::weak_ptr(state_), unit] {
    auto state = weak.lock();
    if (!state) return;
    if (AdSandbox::Get().Fills(Network())) {
      state->videoReady[unit] = true;
      Events().RewardedVideoLoaded(unit);
    } else {
      Events().RewardedVideoFailed(Network().failureMessage);
    }
  });
}

bool SandboxMobVista::IsVideoReadyToPlay(std::string_view adUnitId) const {
  // Uses find because asking about an unknown unit must not create an entry; such a unit is simply
  // not ready.
  auto it = state_->videoReady.find(adUnitId);
  return it != state_->videoReady.end() && it->second;
}

void SandboxMobVista::ShowRewardedVideo(std::string_view adUnitId, std::string_view,
                                        std::string_view) {
  std::string unit(adUnitId);
  OverlayActions actions;
  actions.videoSeconds = Network().videoSeconds;
  actions.onClick = [unit] { Events().RewardedVideoClicked(unit); };
  // Raised for watched and skipped videos alike, with the reward filled in both times; the flag
  // tells them apart. With videoSeconds 2, closing after 1 second passes completed = false.
  actions.onClosed = [](bool completed) {
    const AdSandboxSettings& s = AdSandbox::Get().settings();
    Events().RewardedVideoClosed(RewardData{s.rewardName, s.rewardAmount, completed});
  };
  if (!IsVideoReadyToPlay(unit) ||
      !AdSandbox::Get().ShowOverlay("MobVista", "rewarded video", unit, std::move(actions))) {
    Soon([unit] { Events().RewardedVideoShownFailed(unit); });
    return;
  }
  state_->videoReady[unit] = false;
  Soon([] { Events().RewardedVideoShown(); });
}

void SandboxMobVista::CleanAllVideoFileCache(std::string_view adUnitId) {
  // The unit has to be requested again before it can be shown. A load already under way is not
  // cancelled and may mark it ready later.
  if (auto it = state_->videoReady.find(adUnitId); it != state_->videoReady.end())
    it->second = false;
}

}  // namespace ws
