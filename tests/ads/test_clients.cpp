// The AdMob and MobVista clients on their own: development-build units, the log lines
// of every handler, the loaded flags, and handlers attached once where that matters.
#include "ads/AdMob.h"
#include "ads/MobvistaPelmo.h"
#include "platform/adlib/RecordedNativeAds.h"
#include "platform/core/Application.h"
#include "tests/ads/AdsTest.h"

using namespace ws;

namespace adstest {
namespace {

// Gives these tests their own suite name on top of the shared fixture.
class Clients : public AdsTest {};

TEST_F(Clients, DevelopmentBuildsRequestTheSampleUnitOfEachFormat) {
  struct Row {
    bool dev;
    std::string given;
    std::string banner, interstitial, rewarded, native;
  };
  // A release build passes the given unit through for all formats. A development build swaps in
  // the sample unit of the format, whether the given unit is filled or empty.
  const Row rows[] = {
      {false, "release-unit", "release-unit", "release-unit", "release-unit", "release-unit"},
      {true, "release-unit", AdMob::kSampleBannerUnit, AdMob::kSampleInterstitialUnit,
       AdMob::kSampleRewardedUnit, AdMob::kSampleNativeUnit},
      {true, "", AdMob::kSampleBannerUnit, AdMob::kSampleInterstitialUnit,
       AdMob::kSampleRewardedUnit, AdMob::kSampleNativeUnit},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.dev ? "development, " : "release, ") + "given \"" + r.given + "\"");
    Application::SetDevelopmentBuild(r.dev);
    // A new fake for each row makes at(0) and at(1) count from this row's requests. The checks use
    // this reference, not the fixture's `admob`, which was set in SetUp.
    FakeAdMob& fake = FakeAdMob::Replace();
    AdMob client;
    client.RequestBanner(r.given, admob::AdSize::Banner, admob::AdPosition::Top);
    client.RequestInterstitial(r.given);
    client.RequestHouseInterstitial(r.given);
    client.RequestRewardBasedVideo(r.given);
    client.RequestNativeAdvanced(r.given);
    EXPECT_EQ(fake.banners.at(0)->adUnitId(), r.banner);
    EXPECT_EQ(fake.interstitials.at(0)->adUnitId(), r.interstitial);
    EXPECT_EQ(fake.interstitials.at(1)->adUnitId(), r.interstitial);  // the house one too
    EXPECT_EQ(fake.rewarded->lastAdUnitId, r.rewarded);
    EXPECT_EQ(fake.loaders.at(0)->adUnitId(), r.native);
    // The native request asks for app install ads and not for content ads.
    EXPECT_EQ(fake.loaders.at(0)->adTypes(),
              std::vector<admob::NativeAdType>{admob::NativeAdType::AppInstall});
  }
}

TEST_F(Clients, AdMobHandlersLogAndNotify) {
  AdMob client;
  int loaded = 0, shown = 0, closed = 0, failed = 0;
  client.InterstitialLoaded.Subscribe([&] { ++loaded; });
  client.InterstitialShown.Subscribe([&] { ++shown; });
  client.InterstitialClosed.Subscribe([&] { ++closed; });
  client.InterstitialFailed.Subscribe([&] { ++failed; });
  client.RequestBanner("b", admob::AdSize::Banner, admob::AdPosition::Top);
  client.RequestInterstitial("i");
  client.RequestHouseInterstitial("h");
  client.RequestRewardBasedVideo("r");
  client.RequestRewardBasedVideo("r");      // a second request attaches nothing more
  EXPECT_FALSE(client.ShowInterstitial());  // before the loaded event

  // The fakes are listed in request order, so the interstitial is at 0 and the house interstitial
  // at 1.
  FakeBannerView& banner = *admob->banners[0];
  FakeInterstitialAd& inter = *admob->interstitials[0];
  FakeInterstitialAd& house = *admob->interstitials[1];
  FakeRewardBasedVideoAd& video = *admob->rewarded;
  // Drops what the requests logged, leaving the handlers' lines for the comparison below.
  ClearLog();
  banner.SimulateLoaded();
  banner.SimulateFailedToLoad("No fill");
  banner.SimulateOpening();
  banner.SimulateClosed();
  banner.SimulateLeavingApplication();
  inter.SimulateLoaded();
  // The same call returned false above; the loaded event in between is what lets it through.
  EXPECT_TRUE(client.ShowInterstitial());
  inter.SimulateOpening();
  inter.SimulateClosed();
  house.SimulateFailedToLoad("No fill");
  // The house ad failed to load, so there is nothing to show, even though the ordinary
  // interstitial loaded earlier.
  EXPECT_FALSE(client.ShowHouseInterstitial());
  video.SimulateLoaded();
  video.SimulateFailedToLoad("Network error");
  video.SimulateOpening();
  video.SimulateStarted();
  video.SimulateRewarded("coins", 2.5);
  video.SimulateClosed();
  video.SimulateLeavingApplication();
  // The whole log is compared, so order, spelling and missing spaces all count: the failure line
  // runs straight into the sender's name. Each video line appears once despite two requests, which
  // shows that the handlers were attached once.
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "OnAdLoaded event received.",
                "HandleFailedToReceiveAd event received with message: No fill",
                "HandleAdOpened event received",
                "HandleAdClosed event received",
                "HandleAdLeftApplication event received",
                "Interstitial is Loaded Now, Ready To be Displayed",
                "Interstitial is Opened",
                "Interstitial is Closed",
                "Interstitial is Failedadmob.InterstitialAd",
                "HandleRewardBasedVideoLoaded event received",
                "HandleRewardBasedVideoFailedToLoad event received with message: Network error",
                "HandleRewardBasedVideoOpened event received",
                "HandleRewardBasedVideoStarted event received",
                "HandleRewardBasedVideoRewarded event received for 2.5 coins",
                "HandleRewardBasedVideoClosed event received",
                "HandleRewardBasedVideoLeftApplication event received",
            }));
  // One show reached the ad: the attempt before the loaded event was turned down by the client.
  EXPECT_EQ(inter.showCount, 1);
  // Both requests load a video, although the second adds no handlers.
  EXPECT_EQ(video.loadCount, 2);
  // The single failure comes from the house interstitial, so it shares InterstitialFailed with the
  // ordinary one. The banner and video failures do not raise it.
  EXPECT_EQ(std::vector<int>({loaded, shown, closed, failed}), std::vector<int>({1, 1, 1, 1}));
}

TEST_F(Clients, ADroppedInterstitialOrAGoneClientRaisesNothing) {
  auto client = std::make_unique<AdMob>();
  int loaded = 0;
  client->InterstitialLoaded.Subscribe([&] { ++loaded; });
  client->RequestInterstitial("i");
  client->RequestInterstitial("i");  // replaces the first; its late load still notifies
  // The first ad has been replaced, yet its event still reaches the client's subscribers.
  admob->interstitials[0]->SimulateLoaded();
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(client->ShowInterstitial());  // the current one has not loaded
  // Once the client is gone, late events from the interstitial and the shared rewarded video must
  // not call into it, so the count stays at 1.
  client.reset();
  admob->interstitials[1]->SimulateLoaded();
  admob->rewarded->SimulateLoaded();
  EXPECT_EQ(loaded, 1);
}

TEST_F(Clients, NativeAdsRaiseFlagsAndAFailureClearsBoth) {
  AdMob client;
  client.RequestNativeAdvanced("n");
  FakeAdLoader& loader = *admob->loaders[0];
  auto install = std::make_shared<admob::RecordedAppInstallAd>();
  auto content = std::make_shared<admob::RecordedContentAd>();
  ClearLog();
  loader.SimulateAppInstallAdLoaded(install);
  loader.SimulateContentAdLoaded(content);
  EXPECT_TRUE(client.appInstallAdLoaded);
  EXPECT_TRUE(client.contentAdLoaded);
  // The client keeps the very objects that the loader delivered, not copies.
  EXPECT_EQ(client.appInstallAd, install);
  EXPECT_EQ(client.contentAd, content);
  // A failure names no format, so this one event takes down both flags.
  loader.SimulateFailedToLoad("No fill");
  EXPECT_FALSE(client.appInstallAdLoaded);
  EXPECT_FALSE(client.contentAdLoaded);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"App install ad loaded.", "Content ad loaded.",
                                               "Native ad failed to load: No fill"}));
}

TEST_F(Clients, MobVistaDevelopmentBuildsUseTheDevelopmentSettings) {
  struct Row {
    bool dev;
    std::string configured, interstitial, rewarded;
    std::vector<std::string> calls;
  };
  // The release row uses the ids passed in. The development row ignores them, application id
  // included, and takes those of the fixture configuration, so an empty unit id still requests
  // 90001 and 90002.
  const Row rows[] = {
      {false,
       "Mobvista Configured + Appid 123456",
       "11111",
       "22222",
       {"Configure 123456 key", "LoadInterstitialUnits 11111:0", "RequestInterstitial 11111",
        "ShowInterstitial 11111", "LoadRewardedVideoUnits 22222", "RequestRewardedVideo 22222"}},
      {true,
       "Mobvista Configured + Appid 100001",
       "90001",
       "90002",
       {"Configure 100001 00112233445566778899aabbccddeeff", "LoadInterstitialUnits 90001:0",
        "RequestInterstitial 90001", "ShowInterstitial 90001", "LoadRewardedVideoUnits 90002",
        "RequestRewardedVideo 90002"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.dev ? "development" : "release");
    Application::SetDevelopmentBuild(r.dev);
    FakeMobVista& fake = FakeMobVista::Replace();
    // The log runs on across rows, so each row clears it before its own client starts.
    ClearLog();
    MobvistaPelmo client;
    client.initMobvistaConfig("123456", "key");
    // In a development build even an empty unit id requests the development unit.
    const std::string given = r.dev ? "" : "11111";
    client.initializeMobVistaInterstitial(given);
    client.requestMobVistaInterstitial(given);
    client.showInterstitial(given);
    client.initializeMobVistaRewarded(r.dev ? "" : "22222");
    client.requestMobVistaRewarded(r.dev ? "" : "22222");
    client.ShowMobVistaRewarded(r.dev ? "" : "22222");  // not ready: nothing shown
    // The interstitial is shown without a loaded event, while the rewarded video is held back: the
    // list ends with its request and has no show call.
    EXPECT_EQ(fake.calls, r.calls);
    EXPECT_EQ(client.InterstitialID, r.interstitial);
    EXPECT_EQ(client.RewardUnitID, r.rewarded);
    // Five lines stand against six calls, because loading the rewarded units logs nothing. The
    // texts are matched letter for letter, odd spelling included.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           r.configured, "Initializing mobvista",
                           "Requesting mobvista Interstitail  ID is : " + r.interstitial,
                           "Displaying mobvista", "Requesting MobvistaReward ID : " + r.rewarded}));
  }
}

TEST_F(Clients, MobVistaHandlersLogThroughMvLogAndKeepTheFlags) {
  MobvistaPelmo client;
  // Attaches the client's handlers to the event hub, so it has to come before the rows raise
  // anything.
  client.initMobvistaConfig("123456", "key");
  // The closed events below carry no unit id, so the client has to remember one for its clean-up
  // call; this request gives it 22222.
  client.requestMobVistaRewarded("22222");
  auto& hub = mobvista::Events();
  struct Row {
    std::function<void()> raise;
    std::string text;
    bool interstitialLoaded, rewardedLoaded;
  };
  // The rows build on each other: one client lives through all of them, and the flags carry over,
  // so reordering rows changes the expected values. A failed load, a failed show or a click leaves
  // a raised flag up; dismissing the interstitial or closing the video lowers it.
  const Row rows[] = {
      {[&] { hub.InterstitialLoaded(); }, "onInterstitialLoadedEvent", true, false},
      {[&] { hub.InterstitialFailed("No fill"); }, "onInterstitialFailedEvent: No fill", true,
       false},
      {[&] { hub.InterstitialShown(); }, "onInterstitialShownEvent", true, false},
      {[&] { hub.InterstitialShownFailed("11111"); }, "onInterstitialShownFailedEvent: 11111", true,
       false},
      {[&] { hub.InterstitialClicked(); }, "onInterstitialClickedEvent", true, false},
      {[&] { hub.InterstitialDismissed(); }, "onInterstitialDismissedEvent", false, false},
      {[&] { hub.RewardedVideoLoaded("22222"); }, "onRewardedVideoLoadedEvent: 22222", false, true},
      {[&] { hub.RewardedVideoFailed("No fill"); }, "onRewardedVideoFailedEvent: No fill", false,
       true},
      {[&] { hub.RewardedVideoShownFailed("22222"); }, "onRewardedVideoShownFailedEvent: 22222",
       false, true},
      {[&] { hub.RewardedVideoShown(); }, "onRewardedVideoShownEvent", false, true},
      {[&] { hub.RewardedVideoClicked("install"); }, "onRewardedVideoClickedEvent: install", false,
       true},
      {[&] {
         // With true as the last value, the reward is logged as name and amount: coins, 5 becomes
         // "coins x5".
         hub.RewardedVideoClosed({"coins", 5, true});
       },
       "onRewardedVideoClosedEvent: coins x5", false, false},
      {[&] { hub.RewardedVideoLoaded("22222"); }, "onRewardedVideoLoadedEvent: 22222", false, true},
      {[&] {
         // The same reward with false logs "No Reward". The row before loads a video again, so
         // that this close has a raised flag to lower.
         hub.RewardedVideoClosed({"coins", 5, false});
       },
       "onRewardedVideoClosedEvent: No Reward", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    ClearLog();
    // Emptied for each row, so the clean-up check sees just the calls this event caused.
    mobvista->calls.clear();
    r.raise();
    // Exactly one entry is expected per event, with the prefix and the dashed line inside the same
    // entry.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Mobvsita: " + r.text +
                                                 "\n------------------------------"}));
    EXPECT_EQ(client.MobvistaInterstitialLoaded, r.interstitialLoaded);
    EXPECT_EQ(client.MobvistaRewardedLoaded, r.rewardedLoaded);
    // Closing a video always cleans the unit's cached files.
    const bool closing = r.text.starts_with("onRewardedVideoClosedEvent");
    EXPECT_EQ(mobvista->calls, closing ? std::vector<std::string>{"CleanAllVideoFileCache 22222"}
                                       : std::vector<std::string>{});
  }
  // Configuring twice attaches the handlers twice: each event then logs twice.
  client.initMobvistaConfig("123456", "key");
  // Removes the line logged by the second configuration, which would otherwise be counted below.
  ClearLog();
  hub.InterstitialShown();
  EXPECT_EQ(Lines().size(), 2u);
}

}  // namespace
}  // namespace adstest
