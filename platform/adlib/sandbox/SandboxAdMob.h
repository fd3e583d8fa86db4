// Sandbox AdMob backend for desktop and headless runs. Every request loads after the
// AdMob network's latency and fills by its fill rate (AdSandboxSettings); a show puts
// up the full-screen test ad (AdSandbox::overlay) and raises the opening, started,
// rewarded and closed events as the test ad is shown, watched and closed; a tap on the
// test rewarded video leaves the application. Banners show as AdSandbox::banner().
// Native ads carry generated pictures and texts, and a tap on an object registered
// with one (AdSandbox::ClickObject) counts as its click.
//
// Limits: an interstitial shows once; showing one that is not loaded, or while another
// test ad is up, logs a warning and raises nothing.
#pragma once

#include "platform/adlib/AdMobLibrary.h"

namespace ws {

class SandboxAdMob : public admob::AdMobLibrary {
 public:
  SandboxAdMob();

  std::shared_ptr<admob::BannerView> CreateBanner(std::string adUnitId, admob::AdSize size,
                                                  admob::AdPosition position) override;
  std::shared_ptr<admob::InterstitialAd> CreateInterstitial(std::string adUnitId) override;
  std::shared_ptr<admob::RewardBasedVideoAd> rewardBasedVideo() override;
  std::shared_ptr<admob::AdLoader> CreateAdLoader(
      std::string adUnitId, std::vector<admob::NativeAdType> adTypes) override;

 private:
  std::shared_ptr<admob::RewardBasedVideoAd> rewarded_;
};

}  // namespace ws
