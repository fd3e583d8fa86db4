// The AdMob client library as the game sees it: banners, interstitials, the shared
// rewarded-video object and native ads (app-install and content). Each ad object
// raises its events through callback lists; every event passes the sending object
// first, so one handler can serve several ads.
//
//   auto ad = admob::AdMobLibrary::Get().CreateInterstitial(unitId);
//   ad->OnAdLoaded.Subscribe([](const admob::InterstitialAd&) { ... });
//   ad->LoadAd(admob::AdRequest{});
//
// Events arrive on the main thread, from the frame loop, never inside the call that
// caused them. The backend sits in a ServiceSlot (platform/core/ServiceSlot.h): the
// executable installs the sandbox (sandbox/SandboxBackends.h), unit tests the fake
// (tests/fakes/adlib/FakeAdMob.h), and a phone build a binding of the real library
// behind the same classes, with no edit here.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Event.h"

namespace ws {
class GameObject;
class Texture;
}  // namespace ws

namespace ws::admob {

using TexturePtr = std::shared_ptr<Texture>;

// An ad request. The game sends only empty ones: no keywords, no targeting, no test
// devices.
struct AdRequest {};

enum class AdSize { Banner, MediumRectangle, FullBanner, Leaderboard, SmartBanner };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdFailedToLoadEventArgs {
  std::string message;
};

// What a completed rewarded video grants: a reward type ("coins") and an amount.
struct Reward {
  std::string type;
  double amount = 0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  // Shows the banner (once loaded) or hides it; a hidden banner stays loaded.
  virtual void Show() = 0;
  virtual void Hide() = 0;

  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

  CallbackList<const BannerView&> OnAdLoaded;
  CallbackList<const BannerView&, const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
  CallbackList<const BannerView&> OnAdOpening;
  CallbackList<const BannerView&> OnAdClosed;
  CallbackList<const BannerView&> OnAdLeavingApplication;

 public:  // abstract: only backends make banners
  BannerView(std::string adUnitId, AdSize size, AdPosition position)
      : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

 private:
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
};

class InterstitialAd {
 public:
  // The text form of an interstitial, the same for every one: "admob.InterstitialAd".
  static constexpr const char* kTextForm = "admob.InterstitialAd";

  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows a loaded interstitial full screen; an interstitial shows once.
  virtual void Show() = 0;

  const std::string& adUnitId() const { return adUnitId_; }
  // kTextForm, as log lines write the sender of an event.
  std::string ToString() const { return kTextForm; }

  CallbackList<const InterstitialAd&> OnAdLoaded;
  CallbackList<const InterstitialAd&> OnAdOpening;
  CallbackList<const InterstitialAd&> OnAdClosed;
  CallbackList<const InterstitialAd&, const AdFailedToLoadEventArgs&> OnAdFailedToLoad;

 public:  // abstract: only backends make interstitials
  explicit InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

 private:
  std::string adUnitId_;
};

// The library's one rewarded-video object (AdMobLibrary::rewardBasedVideo); it
// outlives requests, so handlers attached to it stay attached.
class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  virtual void LoadAd(const AdRequest& request, std::string_view adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;

  CallbackList<const RewardBasedVideoAd&> OnAdLoaded;
  CallbackList<const RewardBasedVideoAd&, const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
  CallbackList<const RewardBasedVideoAd&> OnAdOpening;
  CallbackList<const RewardBasedVideoAd&> OnAdStarted;
  CallbackList<const RewardBasedVideoAd&, const Reward&> OnAdRewarded;
  CallbackList<const RewardBasedVideoAd&> OnAdClosed;
  CallbackList<const RewardBasedVideoAd&> OnAdLeavingApplication;
};

// A loaded native app-install ad. The game reads its pictures and texts and registers
// the scene objects that show them, so that taps on those objects count as clicks.
// Register* return false for a null object.
class NativeAppInstallAd {
 public:
  virtual ~NativeAppInstallAd() = default;
  virtual TexturePtr GetAdChoicesLogoTexture() const = 0;
  virtual std::vector<TexturePtr> GetImageTextures() const = 0;
  virtual TexturePtr GetIconTexture() const = 0;
  virtual std::string GetHeadlineText() const = 0;
  virtual std::string GetBodyText() const = 0;
  virtual std::string GetCallToActionText() const = 0;
  virtual std::string GetPrice() const = 0;
  virtual std::string GetStore() const = 0;

  virtual bool RegisterIconImageGameObject(GameObject* object) = 0;
  virtual bool RegisterAdChoicesLogoGameObject(GameObject* object) = 0;
  // Returns how many of the objects were registered (the non-null ones).
  virtual int RegisterImageGameObjects(const std::vector<GameObject*>& objects) = 0;
  virtual bool RegisterHeadlineTextGameObject(GameObject* object) = 0;
  virtual bool RegisterBodyTextGameObject(GameObject* object) = 0;
  virtual bool RegisterPriceGameObject(GameObject* object) = 0;
  virtual bool RegisterStoreGameObject(GameObject* object) = 0;
  virtual bool RegisterCallToActionGameObject(GameObject* object) = 0;
};

// A loaded native content ad; as NativeAppInstallAd.
class NativeContentAd {
 public:
  virtual ~NativeContentAd() = default;
  virtual TexturePtr GetAdChoicesLogoTexture() const = 0;
  virtual std::string GetAdvertiserText() const = 0;
  virtual std::string GetBodyText() const = 0;
  virtual std::string GetCallToActionText() const = 0;
  virtual std::string GetHeadlineText() const = 0;
  virtual std::vector<TexturePtr> GetImageTextures() const = 0;
  virtual TexturePtr GetLogoTexture() const = 0;

  virtual int RegisterImageGameObjects(const std::vector<GameObject*>& objects) = 0;
  virtual bool RegisterCallToActionGameObject(GameObject* object) = 0;
  virtual bool RegisterHeadlineTextGameObject(GameObject* object) = 0;
  virtual bool RegisterBodyTextGameObject(GameObject* object) = 0;
  virtual bool RegisterAdChoicesLogoGameObject(GameObject* object) = 0;
  virtual bool RegisterAdvertiserTextGameObject(GameObject* object) = 0;
};

enum class NativeAdType { AppInstall, Content };

// Requests native ads of the formats it was built for, one ad per LoadAd.
class AdLoader {
 public:
  virtual ~AdLoader() = default;
  virtual void LoadAd(const AdRequest& request) = 0;

  const std::string& adUnitId() const { return adUnitId_; }
  const std::vector<NativeAdType>& adTypes() const { return adTypes_; }

  CallbackList<const AdLoader&, std::shared_ptr<NativeAppInstallAd>> OnAppInstallAdLoaded;
  CallbackList<const AdLoader&, std::shared_ptr<NativeContentAd>> OnContentAdLoaded;
  CallbackList<const AdLoader&, const AdFailedToLoadEventArgs&> OnAdFailedToLoad;

 public:  // abstract: only backends make loaders
  AdLoader(std::string adUnitId, std::vector<NativeAdType> adTypes)
      : adUnitId_(std::move(adUnitId)), adTypes_(std::move(adTypes)) {}

 private:
  std::string adUnitId_;
  std::vector<NativeAdType> adTypes_;
};

class AdMobLibrary {
 public:
  virtual ~AdMobLibrary() = default;

  virtual std::shared_ptr<BannerView> CreateBanner(std::string adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(std::string adUnitId) = 0;
  // The same object on every call.
  virtual std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo() = 0;
  virtual std::shared_ptr<AdLoader> CreateAdLoader(std::string adUnitId,
                                                   std::vector<NativeAdType> adTypes) = 0;

  static constexpr const char* kServiceName = "AdMobLibrary";
  // The backend in ServiceSlot<AdMobLibrary>. With none installed, the error is logged
  // and a backend that does nothing answers: its ads never load and never show. Ad
  // objects taken from a replaced backend keep working on their own but belong to no
  // library.
  static AdMobLibrary& Get();
};

}  // namespace ws::admob
