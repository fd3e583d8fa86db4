/*
 * Every request follows one order: obtain the ad object from the library, subscribe its handlers,
 * then start the load, so an event raised during the load already finds its listener. The handlers
 * are wrapped by Guard, which ties them to the client's lifetime through alive_. Interstitial
 * events go out through the callback lists, native ads are stored with a flag, and banner and
 * rewarded-video events are only logged. The Show functions act on whatever object the latest
 * request stored.
 */
#include "ads/AdMob.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/TextForms.h"

namespace ws {

using namespace admob;

namespace {
std::string UnitFor(const std::string& given, const char* sample) {
  return Application::isDevelopmentBuild() ? std::string(sample) : given;
}
}  // namespace

// The wrapper accepts any argument list and passes it on as lvalues behind the client, so one
// template serves handlers with and without event arguments. A handler that takes a shared_ptr by
// value therefore gets its own copy and may move from it.
template <class F>
auto AdMob::Guard(F fn) const {
  // The capture must stay weak: a strong pointer would keep the Alive record after the client's
  // destruction, and the handler would follow a dangling client pointer.
  return [weak = std::weak_ptr<Alive>(alive_), fn](auto&&... args) {
    if (auto alive = weak.lock()) fn(*alive->client, args...);
  };
}

AdMob::AdMob() : alive_(std::make_shared<Alive>(Alive{this})) {}

// Members are destroyed in reverse order of declaration, so alive_ goes before the public ad
// pointers, and an event raised while those are released finds the weak pointer expired.
AdMob::~AdMob() = default;

void AdMob::RequestBanner(const std::string& adID, AdSize adSize, AdPosition adPosition) {
  // A repeated request replaces the pointer, so ShowAdmobBanner and HideAdmobBanner reach only the
  // newest banner.
  bannerView =
      AdMobLibrary::Get().CreateBanner(UnitFor(adID, kSampleBannerUnit), adSize, adPosition);
  AdRequest request;
  AttachBannerHandlers(*bannerView);
  bannerView->LoadAd(request);
}

void AdMob::ShowAdmobBanner() {
  if (bannerView) bannerView->Show();
}

void AdMob::HideAdmobBanner() {
  if (bannerView) bannerView->Hide();
}

void AdMob::AttachBannerHandlers(BannerView& banner) {
  banner.OnAdLoaded.Subscribe(
      Guard([](AdMob&, const BannerView&) { Log::Info("OnAdLoaded event received."); }));
  banner.OnAdFailedToLoad.Subscribe(
      Guard([](AdMob&, const BannerView&, const AdFailedToLoadEventArgs& e) {
        Log::Info("HandleFailedToReceiveAd event received with message: " + e.message);
      }));
  banner.OnAdOpening.Subscribe(
      Guard([](AdMob&, const BannerView&) { Log::Info("HandleAdOpened event received"); }));
  banner.OnAdClosed.Subscribe(
      Guard([](AdMob&, const BannerView&) { Log::Info("HandleAdClosed event received"); }));
  banner.OnAdLeavingApplication.Subscribe(Guard(
      [](AdMob&, const BannerView&) { Log::Info("HandleAdLeftApplication event received"); }));
}

// Both interstitials share these four handlers, so the facade hears the same
// notifications from either.
std::shared_ptr<InterstitialAd> AdMob::NewInterstitial(const std::string& adUnitId) {
  // The caller stores the ad in its member only after this function returns, so during LoadAd the
  // member still holds the previous ad.
  std::shared_ptr<InterstitialAd> ad =
      AdMobLibrary::Get().CreateInterstitial(UnitFor(adUnitId, kSampleInterstitialUnit));
  ad->OnAdLoaded.Subscribe(Guard([](AdMob& c, const InterstitialAd&) {
    c.InterstitialLoaded();
    Log::Info("Interstitial is Loaded Now, Ready To be Displayed");
  }));
  ad->OnAdOpening.Subscribe(Guard([](AdMob& c, const InterstitialAd&) {
    c.InterstitialShown();
    Log::Info("Interstitial is Opened");
  }));
  ad->OnAdClosed.Subscribe(Guard([](AdMob& c, const InterstitialAd&) {
    c.InterstitialClosed();
    Log::Info("Interstitial is Closed");
  }));
  ad->OnAdFailedToLoad.Subscribe(
      Guard([](AdMob& c, const InterstitialAd& sender, const AdFailedToLoadEventArgs&) {
        c.InterstitialFailed();
        Log::Info("Interstitial is Failed" + sender.ToString());
      }));
  AdRequest request;
  ad->LoadAd(request);
  return ad;
}

void AdMob::RequestInterstitial(const std::string& adUnitId) {
  // The previous ad is let go even if it had loaded and was never shown.
  interstitial = NewInterstitial(adUnitId);
}

void AdMob::RequestHouseInterstitial(const std::string& adUnitId) {
  houseInterstitial = NewInterstitial(adUnitId);
}

// False means there was no request yet or the ad is not loaded, and nothing was shown. Showing
// does not start another load; the caller has to request the next ad.
bool AdMob::ShowInterstitial() {
  if (!interstitial || !interstitial->IsLoaded()) return false;
  interstitial->Show();
  return true;
}

bool AdMob::ShowHouseInterstitial() {
  if (!houseInterstitial || !houseInterstitial->IsLoaded()) return false;
  houseInterstitial->Show();
  return true;
}

void AdMob::RequestRewardBasedVideo(const std::string& adUnitId) {
  rewardBasedVideo = AdMobLibrary::Get().rewardBasedVideo();
  // Compares object identity: three requests that get the same object attach handlers once, so an
  // event logs one line, not three. Holding the old object by shared_ptr also means a new object
  // cannot reuse its address and be mistaken for it.
  if (rewardedHandlersOn_ != rewardBasedVideo) {
    AttachRewardedHandlers(*rewardBasedVideo);
    rewardedHandlersOn_ = rewardBasedVideo;
  }
  AdRequest request;
  // The unit id travels with the load here, because the object is shared and not created for one
  // unit.
  rewardBasedVideo->LoadAd(request, UnitFor(adUnitId, kSampleRewardedUnit));
}

void AdMob::AttachRewardedHandlers(RewardBasedVideoAd& video) {
  using V = const RewardBasedVideoAd&;
  video.OnAdLoaded.Subscribe(
      Guard([](AdMob&, V) { Log::Info("HandleRewardBasedVideoLoaded event received"); }));
  video.OnAdFailedToLoad.Subscribe(Guard([](AdMob&, V, const AdFailedToLoadEventArgs& e) {
    Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + e.message);
  }));
  video.OnAdOpening.Subscribe(
      Guard([](AdMob&, V) { Log::Info("HandleRewardBasedVideoOpened event received"); }));
  video.OnAdStarted.Subscribe(
      Guard([](AdMob&, V) { Log::Info("HandleRewardBasedVideoStarted event received"); }));
  // A completed video is only logged: the game grants nothing for it.
  video.OnAdRewarded.Subscribe(Guard([](AdMob&, V, const Reward& reward) {
    Log::Info("HandleRewardBasedVideoRewarded event received for " + FormatDouble(reward.amount) +
              " " + reward.type);
  }));
  video.OnAdClosed.Subscribe(
      Guard([](AdMob&, V) { Log::Info("HandleRewardBasedVideoClosed event received"); }));
  video.OnAdLeavingApplication.Subscribe(
      Guard([](AdMob&, V) { Log::Info("HandleRewardBasedVideoLeftApplication event received"); }));
}

void AdMob::RequestNativeAdvanced(const std::string& AdUnitID) {
  adLoader_ = AdMobLibrary::Get().CreateAdLoader(UnitFor(AdUnitID, kSampleNativeUnit),
                                                 {NativeAdType::AppInstall});
  adLoader_->OnContentAdLoaded.Subscribe(
      Guard([](AdMob& c, const AdLoader&, std::shared_ptr<NativeContentAd> ad) {
        Log::Info("Content ad loaded.");
        // The ad is stored before the flag is raised, so whoever reacts to the flag finds the
        // matching ad. The app-install handler keeps the same order.
        c.contentAd = std::move(ad);
        c.contentAdLoaded = true;
      }));
  adLoader_->OnAdFailedToLoad.Subscribe(
      Guard([](AdMob& c, const AdLoader&, const AdFailedToLoadEventArgs& e) {
        Log::Info("Native ad failed to load: " + e.message);
        // A failure lowers both flags but leaves the stored ads in place, so the flag, not the
        // pointer, tells whether a new ad is waiting.
        c.appInstallAdLoaded = false;
        c.contentAdLoaded = false;
      }));
  adLoader_->OnAppInstallAdLoaded.Subscribe(
      Guard([](AdMob& c, const AdLoader&, std::shared_ptr<NativeAppInstallAd> ad) {
        Log::Info("App install ad loaded.");
        c.appInstallAd = std::move(ad);
        c.appInstallAdLoaded = true;
      }));
  AdRequest request;
  adLoader_->LoadAd(request);
}

}  // namespace ws
