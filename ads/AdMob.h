// The game's thin client of the AdMob service: the banner, the normal and the house
// interstitial, the shared rewarded video and native-ad requests. It does what the
// facade tells it and turns the library's events into log lines, four interstitial
// notifications (raised by both interstitials) and two native-ad-loaded flags.
//
// Every request is an empty AdRequest. In a development build every request uses
// AdMob's published sample unit of its format instead of the unit id it is given.
// Handlers are safe against ad objects that outlive the client (a dropped
// interstitial may still report a load that was under way).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/adlib/AdMobLibrary.h"
#include "platform/core/Event.h"

namespace ws {

class AdMob {
 public:
  // AdMob's published sample units, used by development builds.
  static constexpr const char* kSampleBannerUnit = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* kSampleInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* kSampleRewardedUnit = "ca-app-pub-3940256099942544/5224354917";
  static constexpr const char* kSampleNativeUnit = "ca-app-pub-3940256099942544/2247696110";

  std::shared_ptr<admob::BannerView> bannerView;                // none until RequestBanner
  std::shared_ptr<admob::InterstitialAd> interstitial;          // replaced by each request
  std::shared_ptr<admob::InterstitialAd> houseInterstitial;     // replaced by each request
  std::shared_ptr<admob::RewardBasedVideoAd> rewardBasedVideo;  // the library's shared object
  CallbackList<> InterstitialShown, InterstitialClosed, InterstitialFailed, InterstitialLoaded;
  std::shared_ptr<admob::NativeAppInstallAd> appInstallAd;  // last loaded app-install ad
  std::shared_ptr<admob::NativeContentAd> contentAd;        // last loaded content ad
  bool appInstallAdLoaded = false;  // an app-install ad arrived; the facade clears it
  bool contentAdLoaded = false;     // a content ad arrived; the facade clears it

  AdMob();
  ~AdMob();
  AdMob(const AdMob&) = delete;
  AdMob& operator=(const AdMob&) = delete;

  void RequestBanner(const std::string& adID, admob::AdSize adSize, admob::AdPosition adPosition);
  void ShowAdmobBanner();
  void HideAdmobBanner();
  void RequestInterstitial(const std::string& adUnitId);
  bool ShowInterstitial();
  void RequestHouseInterstitial(const std::string& adUnitId);
  bool ShowHouseInterstitial();
  // Loads into the shared object; its handlers are attached once per object, not per
  // request, so each event logs once.
  void RequestRewardBasedVideo(const std::string& adUnitId);
  // Asks for the app-install format only.
  void RequestNativeAdvanced(const std::string& AdUnitID);

 private:
  // Weakly held by every handler: once the client is gone its handlers do nothing.
  struct Alive {
    AdMob* client;
  };
  std::shared_ptr<Alive> alive_;
  std::shared_ptr<admob::AdLoader> adLoader_;  // kept so that its events arrive
  std::shared_ptr<admob::RewardBasedVideoAd> rewardedHandlersOn_;

  std::shared_ptr<admob::InterstitialAd> NewInterstitial(const std::string& adUnitId);
  void AttachBannerHandlers(admob::BannerView& banner);
  void AttachRewardedHandlers(admob::RewardBasedVideoAd& video);
  // `fn(client)` when the client is still alive.
  template <class F>
  auto Guard(F fn) const;
};

}  // namespace ws
