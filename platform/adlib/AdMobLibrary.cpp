/*
 * Finds the installed ad backend, or falls back on one whose factories return real but inert
 * objects. Callers can subscribe, load and show without null checks; the calls do nothing and no
 * event, not even a load failure, is raised.
 */
#include "platform/adlib/AdMobLibrary.h"

#include "platform/core/ServiceSlot.h"

namespace ws::admob {

namespace {
// What answers when no backend is installed: ads that never load, so the game shows
// none and waits for nothing.
class NoBanner : public BannerView {
 public:
  using BannerView::BannerView;
  void LoadAd(const AdRequest&) override {}
  void Show() override {}
  void Hide() override {}
};

class NoInterstitial : public InterstitialAd {
 public:
  using InterstitialAd::InterstitialAd;
  void LoadAd(const AdRequest&) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
};

class NoRewardedVideo : public RewardBasedVideoAd {
 public:
  void LoadAd(const AdRequest&, std::string_view) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
};

class NoAdLoader : public AdLoader {
 public:
  using AdLoader::AdLoader;
  void LoadAd(const AdRequest&) override {}
};

class NoAdMob : public AdMobLibrary {
 public:
  std::shared_ptr<BannerView> CreateBanner(std::string adUnitId, AdSize size,
                                           AdPosition position) override {
    // The id, size and position are stored, so the banner's getters answer with what the caller
    // asked for.
    return std::make_shared<NoBanner>(std::move(adUnitId), size, position);
  }
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string adUnitId) override {
    return std::make_shared<NoInterstitial>(std::move(adUnitId));
  }
  std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo() override { return rewarded_; }
  std::shared_ptr<AdLoader> CreateAdLoader(std::string adUnitId,
                                           std::vector<NativeAdType> adTypes) override {
    return std::make_shared<NoAdLoader>(std::move(adUnitId), std::move(adTypes));
  }

 private:
  // Made once and shared, so handlers attached through one rewardBasedVideo call are on the object
  // the next call returns.
  std::shared_ptr<RewardBasedVideoAd> rewarded_ = std::make_shared<NoRewardedVideo>();
};
}  // namespace

AdMobLibrary& AdMobLibrary::Get() {
  // Static because Get returns a reference to it; it is built on the first call, even when a
  // backend is installed.
  static NoAdMob none;
  return ServiceSlot<AdMobLibrary>::GetOr(none);
}

}  // namespace ws::admob
