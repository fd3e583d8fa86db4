// A headless UI world (UiFixture) with the sandbox ads configured for a player: loads
// take no time and test ads wait to be closed. Builders load and show the AdMob test
// ads and write their events into a journal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/adlib/AdMobLibrary.h"
#include "platform/adlib/sandbox/AdSandbox.h"
#include "platform/adlib/sandbox/SandboxAdMob.h"
#include "tests/ui/UiFixture.h"

namespace ws {

class AdsUiFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    AdSandboxSettings s;
    s.headless = false;
    s.admob.loadLatencySeconds = 0;
    s.admob.videoSeconds = 2;
    AdSandbox::Get().Configure(s);
    journal.clear();
  }

  static const AdOverlay& overlay() { return AdSandbox::Get().overlay(); }

  // A shown interstitial whose opening event was raised.
  std::shared_ptr<admob::InterstitialAd> ShowInterstitial(const std::string& unit) {
    auto ad = admob.CreateInterstitial(unit);
    ad->OnAdOpening.Subscribe(
        [this](const admob::InterstitialAd&) { journal.push_back("opening"); });
    ad->OnAdClosed.Subscribe([this](const admob::InterstitialAd&) { journal.push_back("closed"); });
    ad->LoadAd({});
    Frames(1);
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    Frames(1);
    return ad;
  }

  // The shared rewarded video, shown, with every event journaled.
  std::shared_ptr<admob::RewardBasedVideoAd> ShowRewarded(const std::string& unit) {
    auto ad = admob.rewardBasedVideo();
    using V = const admob::RewardBasedVideoAd&;
    ad->OnAdOpening.Subscribe([this](V) { journal.push_back("opening"); });
    ad->OnAdStarted.Subscribe([this](V) { journal.push_back("started"); });
    ad->OnAdRewarded.Subscribe([this](V, const admob::Reward&) { journal.push_back("rewarded"); });
    ad->OnAdLeavingApplication.Subscribe([this](V) { journal.push_back("leaving"); });
    ad->OnAdClosed.Subscribe([this](V) { journal.push_back("closed"); });
    ad->LoadAd({}, unit);
    Frames(1);
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    Frames(1);
    return ad;
  }

  SandboxAdMob admob;
  std::vector<std::string> journal;
};

}  // namespace ws
