// Scriptable AdMob backend for unit tests: it never raises anything by itself. Tests
// install it, let the code under test create and load ads, then fire each event when
// they choose with the Simulate* calls, and read what was asked (loads, shows).
//
//   FakeAdMob& admob = FakeAdMob::Replace();
//   client.RequestInterstitial("unit");
//   admob.interstitials.back()->SimulateLoaded();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/adlib/AdMobLibrary.h"

namespace ws {

class FakeBannerView : public admob::BannerView {
 public:
  using BannerView::BannerView;
  int loadCount = 0;
  bool visible = false;  // after Show, until Hide

  void LoadAd(const admob::AdRequest&) override { ++loadCount; }
  void Show() override { visible = true; }
  void Hide() override { visible = false; }

  void SimulateLoaded() { OnAdLoaded(*this); }
  void SimulateFailedToLoad(const std::string& message) { OnAdFailedToLoad(*this, {message}); }
  void SimulateOpening() { OnAdOpening(*this); }
  void SimulateClosed() { OnAdClosed(*this); }
  void SimulateLeavingApplication() { OnAdLeavingApplication(*this); }
};

class FakeInterstitialAd : public admob::InterstitialAd {
 public:
  using InterstitialAd::InterstitialAd;
  int loadCount = 0;
  int showCount = 0;
  bool loaded = false;  // what IsLoaded answers; SimulateLoaded sets it

  void LoadAd(const admob::AdRequest&) override { ++loadCount; }
  bool IsLoaded() const override { return loaded; }
  void Show() override { ++showCount; }

  void SimulateLoaded() {
    loaded = true;
    OnAdLoaded(*this);
  }
  void SimulateFailedToLoad(const std::string& message) {
    loaded = false;
    OnAdFailedToLoad(*this, {message});
  }
  void SimulateOpening() {
    loaded = false;
    OnAdOpening(*this);
  }
  void SimulateClosed() { OnAdClosed(*this); }
};

class FakeRewardBasedVideoAd : public admob::RewardBasedVideoAd {
 public:
  int loadCount = 0;
  std::string lastAdUnitId;
  int showCount = 0;
  bool loaded = false;

  void LoadAd(const admob::AdRequest&, std::string_view adUnitId) override {
    ++loadCount;
    lastAdUnitId = adUnitId;
  }
  bool IsLoaded() const override { return loaded; }
  void Show() override { ++showCount; }

  void SimulateLoaded() {
    loaded = true;
    OnAdLoaded(*this);
  }
  void SimulateFailedToLoad(const std::string& message) {
    loaded = false;
    OnAdFailedToLoad(*this, {message});
  }
  void SimulateOpening() {
    loaded = false;
    OnAdOpening(*this);
  }
  void SimulateStarted() { OnAdStarted(*this); }
  void SimulateRewarded(const std::string& type, double amount) {
    OnAdRewarded(*this, {type, amount});
  }
  void SimulateClosed() { OnAdClosed(*this); }
  void SimulateLeavingApplication() { OnAdLeavingApplication(*this); }
};

class FakeAdLoader : public admob::AdLoader {
 public:
  using AdLoader::AdLoader;
  int loadCount = 0;

  void LoadAd(const admob::AdRequest&) override { ++loadCount; }

  // Hands over an ad (e.g. an admob::RecordedAppInstallAd filled by the test).
  void SimulateAppInstallAdLoaded(std::shared_ptr<admob::NativeAppInstallAd> ad) {
    OnAppInstallAdLoaded(*this, std::move(ad));
  }
  void SimulateContentAdLoaded(std::shared_ptr<admob::NativeContentAd> ad) {
    OnContentAdLoaded(*this, std::move(ad));
  }
  void SimulateFailedToLoad(const std::string& message) { OnAdFailedToLoad(*this, {message}); }
};

class FakeAdMob : public admob::AdMobLibrary {
 public:
  // Puts a new fake in the AdMob service slot, in place of what is there, and returns it.
  static FakeAdMob& Replace();

  // Everything created, in order of creation.
  std::vector<std::shared_ptr<FakeBannerView>> banners;
  std::vector<std::shared_ptr<FakeInterstitialAd>> interstitials;
  std::vector<std::shared_ptr<FakeAdLoader>> loaders;
  std::shared_ptr<FakeRewardBasedVideoAd> rewarded = std::make_shared<FakeRewardBasedVideoAd>();

  std::shared_ptr<admob::BannerView> CreateBanner(std::string adUnitId, admob::AdSize size,
                                                  admob::AdPosition position) override;
  std::shared_ptr<admob::InterstitialAd> CreateInterstitial(std::string adUnitId) override;
  std::shared_ptr<admob::RewardBasedVideoAd> rewardBasedVideo() override { return rewarded; }
  std::shared_ptr<admob::AdLoader> CreateAdLoader(
      std::string adUnitId, std::vector<admob::NativeAdType> adTypes) override;
};

}  // namespace ws
