/*
 * Plays the AdMob side of the sandbox with generated test ads. Each load goes through LoadLater,
 * which waits out the latency and then draws whether it fills; a full-screen show hands AdSandbox
 * the callbacks that raise the ad's events. Scheduled steps hold a shared_ptr to their ad, so ads
 * must be owned by one, as the factory methods at the end ensure, and they live until those steps
 * have run or been dropped. The rewarded video is one shared object that is reset with the engine.
 */
#include "platform/adlib/sandbox/SandboxAdMob.h"

#include <algorithm>

#include "platform/adlib/RecordedNativeAds.h"
#include "platform/adlib/sandbox/AdSandbox.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace ws {

using namespace admob;

namespace {

const SandboxNetworkSettings& Network() { return AdSandbox::Get().settings().admob; }

// Schedules a load: after the latency, `filled` or `failed` (with the failure message).
template <class Filled, class Failed>
void LoadLater(Filled filled, Failed failed) {
  AdSandbox& sandbox = AdSandbox::Get();
  sandbox.After(Network().loadLatencySeconds, [filled, failed] {
    // The draw is made when the latency is over, not at the request, so a fill rate changed in
    // between already counts.
    if (AdSandbox::Get().Fills(Network()))
      filled();
    else
      failed(AdFailedToLoadEventArgs{Network().failureMessage});
  });
}

// A load that replaces one still under way: only the latest reports. `loads` and
// `loaded` are members of `self`, which the scheduled steps keep alive.
template <class Ad>
void LoadLatest(const std::shared_ptr<Ad>& self, int& loads, bool& loaded) {
  // Cleared at once: an ad that was ready cannot be shown again until the new load fills.
  loaded = false;
  // Each load takes a number. After two quick calls they are 1 and 2; when the first comes due,
  // loads is already 2, so it stays silent. It has still used up a fill draw.
  const int load = ++loads;
  LoadLater(
      [self, load, &loads, &loaded] {
        if (load != loads) return;
        // Set before the event, so a handler can call Show directly.
        loaded = true;
        self->OnAdLoaded(*self);
      },
      [self, load, &loads](const AdFailedToLoadEventArgs& e) {
        if (load == loads) self->OnAdFailedToLoad(*self, e);
      });
}

class SandboxBanner : public BannerView, public std::enable_shared_from_this<SandboxBanner> {
 public:
  using BannerView::BannerView;
  // Unlike LoadLatest, every load reports here. A failed one leaves loaded_ alone, so a banner
  // that loaded earlier stays up.
  void LoadAd(const AdRequest&) override {
    auto self = shared_from_this();
    LoadLater(
        [self] {
          self->loaded_ = true;
          self->Publish();
          self->OnAdLoaded(*self);
        },
        [self](const AdFailedToLoadEventArgs& e) { self->OnAdFailedToLoad(*self, e); });
  }
  void Show() override {
    shown_ = true;
    Publish();
  }
  void Hide() override {
    shown_ = false;
    Publish();
  }

 private:
  // Show and a finished load may come in either order; the banner appears once both flags are set.
  // Each change to either flag has to be followed by this call.
  void Publish() {
    const AdPosition p = position();
    // The sandbox strip knows only two edges, so every other position counts as the bottom.
    const bool atTop =
        p == AdPosition::Top || p == AdPosition::TopLeft || p == AdPosition::TopRight;
    AdSandbox::Get().SetBanner(shown_ && loaded_, adUnitId(), atTop);
  }
  bool loaded_ = false;
  bool shown_ = false;
};

class SandboxInterstitial : public InterstitialAd,
                            public std::enable_shared_from_this<SandboxInterstitial> {
 public:
  using InterstitialAd::InterstitialAd;
  void LoadAd(const AdRequest&) override { LoadLatest(shared_from_this(), loads_, loaded_); }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!loaded_) {
      Log::Warning("Ad sandbox: AdMob interstitial " + adUnitId() + " shown before it loaded");
      return;
    }
    auto self = shared_from_this();
    OverlayActions actions;
    // Holding self keeps the ad alive while it is on screen, even if the game lets go of it.
    actions.onClosed = [self](bool) { self->OnAdClosed(*self); };
    if (!AdSandbox::Get().ShowOverlay("AdMob", "interstitial", adUnitId(), std::move(actions)))
      return;
    // Cleared only after the overlay was accepted: a show refused because another ad is up leaves
    // this one loaded for a later try.
    loaded_ = false;
    // Scheduled during the show, ahead of any close, so opening is raised before closed.
    AdSandbox::Get().After(0, [self] { self->OnAdOpening(*self); });
  }

 private:
  bool loaded_ = false;
  int loads_ = 0;
};

class SandboxRewardedVideo : public RewardBasedVideoAd,
                             public std::enable_shared_from_this<SandboxRewardedVideo> {
 public:
  void LoadAd(const AdRequest&, std::string_view adUnitId) override {
    // The id changes at once, but LoadLatest clears loaded_ in the same call, so an ad loaded for
    // the previous unit cannot be shown under the new id.
    unitId_ = adUnitId;
    LoadLatest(shared_from_this(), loads_, loaded_);
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!loaded_) {
      Log::Warning("Ad sandbox: AdMob rewarded video shown before it loaded");
      return;
    }
    auto self = shared_from_this();
    OverlayActions actions;
    actions.videoSeconds = Network().videoSeconds;
    actions.onClick = [self] { self->OnAdLeavingApplication(*self); };
    // The reward is tied to the video length, not to closing. With videoSeconds 2, closing after 1
    // second raises OnAdClosed and no OnAdRewarded.
    actions.onCompleted = [self] {
      const AdSandboxSettings& s = AdSandbox::Get().settings();
      self->OnAdRewarded(*self, Reward{s.rewardName, s.rewardAmount});
    };
    actions.onClosed = [self](bool) { self->OnAdClosed(*self); };
    if (!AdSandbox::Get().ShowOverlay("AdMob", "rewarded video", unitId_, std::move(actions)))
      return;
    loaded_ = false;
    AdSandbox::Get().After(0, [self] {
      self->OnAdOpening(*self);
      self->OnAdStarted(*self);
    });
  }

  // The shared object outlives the world: Engine::Reset takes its handlers (their
  // owners are gone) and its load state.
  void Reset() {
    // These five lists share one type and fit in a loop; the two that carry their own arguments
    // are cleared separately.
    for (auto* list :
         {&OnAdLoaded, &OnAdOpening, &OnAdStarted, &OnAdClosed, &OnAdLeavingApplication})
      list->Clear();
    OnAdFailedToLoad.Clear();
    OnAdRewarded.Clear();
    loaded_ = false;
    // Makes a load from before the reset count as overtaken, so it could not mark the ad loaded in
    // the new world.
    ++loads_;
  }

 private:
  bool loaded_ = false;
  int loads_ = 0;
  std::string unitId_;
};

// A test picture: diagonal stripes of two colours inside a dark frame, so it reads as a
// placeholder at any size.
TexturePtr TestPicture(int width, int height, Color32 a, Color32 b) {
  auto tex = Texture::Create(width, height);
  const Color32 frame{40, 40, 40, 255};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      // Bands are 8 pixels wide along x + y: a sum of 5 gives 5 / 8 = 0, even, so colour b; a sum
      // of 10 gives 1, odd, so colour a.
      tex->SetPixel32(x, y, edge ? frame : ((x + y) / 8) % 2 ? a : b);
    }
  tex->Apply();
  return tex;
}

// The number goes into the headline alone, so ads from successive loads can be told apart though
// their pictures look the same.
std::shared_ptr<RecordedAppInstallAd> MakeAppInstallAd(int n) {
  auto ad = std::make_shared<RecordedAppInstallAd>();
  const Color32 orange{255, 160, 0, 255}, white{255, 255, 255, 255}, blue{40, 110, 220, 255};
  ad->adChoicesLogo = TestPicture(16, 16, blue, white);
  ad->images = {TestPicture(256, 128, orange, white), TestPicture(256, 128, blue, white)};
  ad->icon = TestPicture(64, 64, orange, blue);
  ad->headline = "Test app install ad " + std::to_string(n);
  ad->body = "A sandbox native ad with generated pictures; nothing is installed.";
  ad->callToAction = "Install";
  ad->price = "Free";
  ad->store = "Test Store";
  return ad;
}

std::shared_ptr<RecordedContentAd> MakeContentAd(int n) {
  auto ad = std::make_shared<RecordedContentAd>();
  const Color32 green{60, 180, 90, 255}, white{255, 255, 255, 255}, grey{150, 150, 150, 255};
  ad->adChoicesLogo = TestPicture(16, 16, grey, white);
  ad->advertiser = "Sandbox Advertiser";
  ad->body = "A sandbox native content ad with generated pictures.";
  ad->callToAction = "Open";
  ad->headline = "Test content ad " + std::to_string(n);
  ad->images = {TestPicture(256, 128, green, white)};
  ad->logo = TestPicture(64, 64, green, grey);
  return ad;
}

class SandboxLoader : public AdLoader, public std::enable_shared_from_this<SandboxLoader> {
 public:
  using AdLoader::AdLoader;
  void LoadAd(const AdRequest&) override {
    auto self = shared_from_this();
    LoadLater([self] { self->Deliver(); },
              [self](const AdFailedToLoadEventArgs& e) { self->OnAdFailedToLoad(*self, e); });
  }

 private:
  // One ad per load, of the first format the loader was built for.
  void Deliver() {
    // Shared by all loaders and both kinds of ad, and not restarted by an engine reset: an app
    // install ad 1 may be followed by a content ad 2.
    static int made = 0;
    ++made;
    const auto& types = adTypes();
    // An empty list counts as app install. Otherwise the first entry alone decides, and later
    // entries are ignored.
    if (types.empty() || types.front() == NativeAdType::AppInstall) {
      auto ad = MakeAppInstallAd(made);
      // This pointer refers to the ad's registrations but shares ownership of the whole ad. The
      // sandbox keeps it weakly, so the entry expires when the last owner drops the ad; a handler
      // that wants clicks must keep the ad.
      AdSandbox::Get().TrackNativeAd(std::shared_ptr<NativeAdRegistrations>(ad, &ad->registered));
      OnAppInstallAdLoaded(*this, ad);
    } else {
      auto ad = MakeContentAd(made);
      AdSandbox::Get().TrackNativeAd(std::shared_ptr<NativeAdRegistrations>(ad, &ad->registered));
      OnContentAdLoaded(*this, ad);
    }
  }
};

}  // namespace

SandboxAdMob::SandboxAdMob() {
  auto rewarded = std::make_shared<SandboxRewardedVideo>();
  rewarded_ = rewarded;
  // The hook can outlast this backend, so it holds the video weakly and does nothing once it is
  // gone. It captures the concrete type because Reset is not reachable through rewarded_.
  Engine::AddResetHook([weak = std::weak_ptr<SandboxRewardedVideo>(rewarded)] {
    if (auto r = weak.lock()) r->Reset();
  });
}

std::shared_ptr<BannerView> SandboxAdMob::CreateBanner(std::string adUnitId, AdSize size,
                                                       AdPosition position) {
  return std::make_shared<SandboxBanner>(std::move(adUnitId), size, position);
}

std::shared_ptr<InterstitialAd> SandboxAdMob::CreateInterstitial(std::string adUnitId) {
  return std::make_shared<SandboxInterstitial>(std::move(adUnitId));
}

// Every caller gets the same object, so their handlers gather on it and a new LoadAd replaces the
// previous caller's load.
std::shared_ptr<RewardBasedVideoAd> SandboxAdMob::rewardBasedVideo() { return rewarded_; }

std::shared_ptr<AdLoader> SandboxAdMob::CreateAdLoader(std::string adUnitId,
                                                       std::vector<NativeAdType> adTypes) {
  return std::make_shared<SandboxLoader>(std::move(adUnitId), std::move(adTypes));
}

}  // namespace ws
