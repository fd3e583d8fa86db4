// The sandbox ad backends driven by the headless frame loop: loads after the latency
// on unscaled time, fill draws, the test ad overlay and the events of each library.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/adlib/AdMobLibrary.h"
#include "platform/adlib/MobVistaLibrary.h"
#include "platform/adlib/RecordedNativeAds.h"
#include "platform/adlib/VideoAdService.h"
#include "platform/adlib/sandbox/AdSandbox.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"
#include "tests/fakes/adlib/AdBackends.h"

namespace ws {
namespace {

using Journal = std::vector<std::string>;

// Tests edit settings and hand them over with Configure, then move time on with Frames. The
// sandbox raises its ad events from the frame loop, so an expectation on an event needs at least
// one frame after the call that causes it.
struct SandboxAdsTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    SceneManager::CreateScene("Test");
    // Back to the defaults because one test calls SetUp again in its loop, with settings already
    // changed.
    settings = AdSandboxSettings{};
    settings.headless = false;  // the test closes the ads, as a player would
    Configure();
    UseSandboxAds();
  }
  void TearDown() override { ClearAdBackends(); }
  void Configure() { AdSandbox::Get().Configure(settings); }
  // Frames of 0.1 s of real time.
  static void Frames(int n) {
    // Ten frames make one second, about the load latency these tests count on when they do not set
    // one.
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(0.1f);
  }
  // Asked anew on each use, so a test sees the overlay as it is at that moment.
  static const AdOverlay& overlay() { return AdSandbox::Get().overlay(); }

  AdSandboxSettings settings;
};

TEST_F(SandboxAdsTest, InterstitialLoadsAfterLatencyShowsAndCloses) {
  struct Row {
    const char* name;
    bool headless;
  };
  for (const Row& r : {Row{"player closes it", false}, Row{"closes itself headless", true}}) {
    SCOPED_TRACE(r.name);
    // Called by hand so that the second row starts from a fresh engine, scene and backend. It
    // resets settings too, so the row's changes have to follow it.
    SetUp();
    settings.headless = r.headless;
    settings.autoCloseSeconds = 0.5f;
    Configure();
    // Scaled time now stands still; a latency counted on it would never run out and the load below
    // would not arrive.
    Time::SetTimeScale(0);  // ads load and play while the game is paused

    Journal journal;
    auto ad = admob::AdMobLibrary::Get().CreateInterstitial("unit-1");
    ad->OnAdLoaded.Subscribe([&](const admob::InterstitialAd&) { journal.push_back("loaded"); });
    ad->OnAdOpening.Subscribe([&](const admob::InterstitialAd&) { journal.push_back("opening"); });
    ad->OnAdClosed.Subscribe([&](const admob::InterstitialAd&) { journal.push_back("closed"); });
    ad->OnAdFailedToLoad.Subscribe(
        [&](const admob::InterstitialAd&, const admob::AdFailedToLoadEventArgs&) {
          journal.push_back("failed");
        });
    ad->LoadAd({});
    // Nine frames are 0.9 s, just short of the latency; the tenth brings the total to 1.0 s and
    // the ad loads.
    Frames(9);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(journal.empty()) << "loaded before its latency";
    Frames(1);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(journal, Journal{"loaded"});

    ad->Show();
    EXPECT_EQ(journal, Journal{"loaded"}) << "events come from the frame loop, not from Show";
    EXPECT_TRUE(overlay().visible);
    EXPECT_EQ(overlay().network, "AdMob");
    EXPECT_EQ(overlay().unitId, "unit-1");
    EXPECT_NE(overlay().text.find("TEST AD"), std::string::npos);
    EXPECT_NE(overlay().text.find("unit-1"), std::string::npos);
    // The loaded state ends with the call to Show itself, before a frame has run; another show
    // would need a new LoadAd.
    EXPECT_FALSE(ad->IsLoaded()) << "an interstitial shows once";
    Frames(1);
    EXPECT_EQ(journal, (Journal{"loaded", "opening"}));

    if (!r.headless) {
      // Five seconds is ten times autoCloseSeconds, so this also shows that the automatic close is
      // off when headless is false.
      Frames(50);
      EXPECT_TRUE(overlay().visible) << "stays up until the player closes it";
      AdSandbox::Get().CloseOverlay();
    }
    // In the headless row 0.6 s covers the 0.5 s automatic close; in the other row the first of
    // these frames delivers the close already asked for.
    Frames(6);
    EXPECT_FALSE(overlay().visible);
    EXPECT_EQ(journal, (Journal{"loaded", "opening", "closed"}));
  }
}

TEST_F(SandboxAdsTest, ZeroFillRateFailsEveryLoadWithItsMessage) {
  // Each library gets its own message, so a failure reported with the other one's text would be
  // noticed.
  settings.admob.fillRate = 0;
  settings.admob.failureMessage = "admob: nothing to show";
  settings.mobvista.fillRate = 0;
  settings.mobvista.failureMessage = "mobvista: nothing to show";
  Configure();
  auto& mv = mobvista::MobVistaLibrary::Get();
  // Without configuration a request fails with a message of its own, which would hide the fill
  // failure looked for here.
  mv.Configure("123456", "key");
  mv.LoadInterstitialUnits({{"11111"}});
  mv.LoadRewardedVideoUnits({"22222"});

  using Start = std::function<void(Journal&)>;
  auto record = [](Journal& j) {
    // The handler refers to the caller's journal, not to the parameter of record, so it stays
    // valid after record returns but not beyond that journal.
    return [&j](const auto&, const admob::AdFailedToLoadEventArgs& e) { j.push_back(e.message); };
  };
  struct Row {
    const char* name;
    Start start;
    const char* message;
  };
  // A void pointer can hold any of the ad types. Each assignment releases the ad of an earlier
  // row.
  std::shared_ptr<void> keep;  // the ad under test lives until its events have come
  const Row rows[] = {
      {"admob interstitial",
       [&](Journal& j) {
         auto ad = admob::AdMobLibrary::Get().CreateInterstitial("i");
         ad->OnAdFailedToLoad.Subscribe(record(j));
         ad->OnAdLoaded.Subscribe([&j](const auto&) { j.push_back("loaded"); });
         ad->LoadAd({});
         keep = ad;
       },
       "admob: nothing to show"},
      {"admob rewarded video",
       [&](Journal& j) {
         // This object is shared and owned by the library, so the row does not need keep.
         auto ad = admob::AdMobLibrary::Get().rewardBasedVideo();
         ad->OnAdFailedToLoad.Subscribe(record(j));
         ad->OnAdLoaded.Subscribe([&j](const auto&) { j.push_back("loaded"); });
         ad->LoadAd({}, "r");
       },
       "admob: nothing to show"},
      {"admob banner",
       [&](Journal& j) {
         auto ad = admob::AdMobLibrary::Get().CreateBanner("b", admob::AdSize::SmartBanner,
                                                           admob::AdPosition::Bottom);
         ad->OnAdFailedToLoad.Subscribe(record(j));
         ad->OnAdLoaded.Subscribe([&j](const auto&) { j.push_back("loaded"); });
         ad->LoadAd({});
         keep = ad;
       },
       "admob: nothing to show"},
      {"admob native",
       [&](Journal& j) {
         // A native ad reports success through an event for its type, so that one is watched
         // beside the failure.
         auto ad =
             admob::AdMobLibrary::Get().CreateAdLoader("n", {admob::NativeAdType::AppInstall});
         ad->OnAdFailedToLoad.Subscribe(record(j));
         ad->OnAppInstallAdLoaded.Subscribe([&j](const auto&, auto) { j.push_back("loaded"); });
         ad->LoadAd({});
         keep = ad;
       },
       "admob: nothing to show"},
      {"mobvista interstitial",
       [&](Journal& j) {
         // MobVista failures arrive on the shared hub and carry only the message, with no sending
         // object.
         mobvista::Events().InterstitialFailed.Subscribe(
             [&j](const std::string& m) { j.push_back(m); });
         mobvista::Events().InterstitialLoaded.Subscribe([&j] { j.push_back("loaded"); });
         mv.RequestInterstitial("11111");
       },
       "mobvista: nothing to show"},
      {"mobvista rewarded video",
       [&](Journal& j) {
         mobvista::Events().RewardedVideoFailed.Subscribe(
             [&j](const std::string& m) { j.push_back(m); });
         mobvista::Events().RewardedVideoLoaded.Subscribe(
             [&j](const std::string&) { j.push_back("loaded"); });
         mv.RequestRewardedVideo("22222");
       },
       "mobvista: nothing to show"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Journal journal;
    r.start(journal);
    // 1.2 s runs past the latency with two frames to spare, so a second event would also be
    // caught.
    Frames(12);
    // Exact equality rules out a load as well as a repeated failure.
    EXPECT_EQ(journal, Journal{r.message});
    // The hub's handlers refer to this pass's journal, which is about to go; left in place, they
    // would write to it during the next row.
    mobvista::Events().Clear();
  }
  // After all the rows, the failed banner must not have been put on the screen.
  EXPECT_FALSE(AdSandbox::Get().banner().visible);
  EXPECT_FALSE(mv.IsVideoReadyToPlay("22222"));
}

TEST_F(SandboxAdsTest, FillDrawsRepeatForASeed) {
  // Writes one digit for each load, 1 for a fill and 0 for a failure, so that two runs can be
  // compared as strings.
  auto pattern = [&](uint32_t seed) {
    settings.admob.fillRate = 0.5f;
    // With no latency a single frame is enough to settle each load.
    settings.admob.loadLatencySeconds = 0;
    settings.seed = seed;
    // Configuring again starts the draws over from the seed; otherwise the second run with 7 would
    // continue where the last one stopped.
    Configure();
    std::string fills;
    auto ad = admob::AdMobLibrary::Get().CreateInterstitial("i");
    ad->OnAdLoaded.Subscribe([&](const auto&) { fills += '1'; });
    ad->OnAdFailedToLoad.Subscribe([&](const auto&, const auto&) { fills += '0'; });
    for (int i = 0; i < 32; ++i) {
      ad->LoadAd({});
      Frames(1);
    }
    return fills;
  };
  const std::string first = pattern(7);
  // 32 loads must give exactly 32 digits: one event each, none lost and none doubled.
  ASSERT_EQ(first.size(), 32u);
  // Both outcomes have to occur, or a generator stuck on one answer would pass the repeat test
  // below.
  EXPECT_NE(first.find('0'), std::string::npos);
  EXPECT_NE(first.find('1'), std::string::npos);
  EXPECT_EQ(pattern(7), first);
  // Both seeds are fixed, so this comparison gives the same answer on every run and does not
  // depend on luck.
  EXPECT_NE(pattern(8), first);
}

TEST_F(SandboxAdsTest, RewardedVideosRewardOnlyWhenWatchedToTheEnd) {
  // One second is ten frames, which puts the two rows on either side of the end of the video.
  settings.admob.videoSeconds = 1;
  settings.mobvista.videoSeconds = 1;
  settings.rewardName = "gems";
  settings.rewardAmount = 2.5;
  Configure();
  auto& mv = mobvista::MobVistaLibrary::Get();
  mv.Configure("123456", "key");
  mv.LoadRewardedVideoUnits({"22222"});

  struct Row {
    const char* name;
    int framesUp;  // 0.1 s each before the player closes
    Journal admob;
    std::string mobvistaClosed;
  };
  // 12 frames are 1.2 s, past the end of the 1 s video, and earn the reward. 3 frames are 0.3 s,
  // and the same events come without it.
  const Row rows[] = {
      {"watched", 12, {"opening", "started", "rewarded 2.5 gems", "closed"}, "converted gems x2.5"},
      {"closed early", 3, {"opening", "started", "closed"}, "not converted"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Journal journal;
    auto ad = admob::AdMobLibrary::Get().rewardBasedVideo();
    // The rewarded object is shared by both rows. Without clearing, the handlers of the first row
    // would still fire and write to a journal that is gone.
    ad->OnAdOpening.Clear();
    ad->OnAdStarted.Clear();
    ad->OnAdRewarded.Clear();
    ad->OnAdClosed.Clear();
    ad->OnAdOpening.Subscribe([&](const auto&) { journal.push_back("opening"); });
    ad->OnAdStarted.Subscribe([&](const auto&) { journal.push_back("started"); });
    ad->OnAdRewarded.Subscribe([&](const auto&, const admob::Reward& w) {
      // to_string gives "2.500000"; its first three characters are "2.5".
      journal.push_back("rewarded " + std::to_string(w.amount).substr(0, 3) + " " + w.type);
    });
    ad->OnAdClosed.Subscribe([&](const auto&) { journal.push_back("closed"); });
    ad->LoadAd({}, "r");
    // 1.1 s covers the load latency. Each row loads again because showing uses the video up.
    Frames(11);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    Frames(r.framesUp);
    // Closing is what tells the rows apart: the video does not close itself here, even after it
    // has run to its end.
    AdSandbox::Get().CloseOverlay();
    Frames(1);
    EXPECT_EQ(journal, r.admob);
    EXPECT_FALSE(ad->IsLoaded());

    std::string closed;
    // Cleared for the same reason as the handlers above: the earlier one refers to the last row's
    // string.
    mobvista::Events().RewardedVideoClosed.Clear();
    mobvista::Events().RewardedVideoClosed.Subscribe([&](const mobvista::RewardData& d) {
      // MobVista has no separate reward event here: the close event carries the reward, and
      // converted tells whether it was earned.
      closed = d.converted ? "converted " + mobvista::ToString(d) : "not converted";
    });
    mv.RequestRewardedVideo("22222");
    Frames(11);
    ASSERT_TRUE(mv.IsVideoReadyToPlay("22222"));
    mv.ShowRewardedVideo("22222", "1", "1");
    EXPECT_EQ(overlay().network, "MobVista");
    // The same viewing time as for AdMob, so both libraries are held to the same rule.
    Frames(r.framesUp);
    AdSandbox::Get().CloseOverlay();
    Frames(1);
    EXPECT_EQ(closed, r.mobvistaClosed);
    EXPECT_FALSE(mv.IsVideoReadyToPlay("22222")) << "a shown video must be requested again";
  }
}

TEST_F(SandboxAdsTest, MobVistaShowOfUnloadedUnitFailsWithItsId) {
  auto& mv = mobvista::MobVistaLibrary::Get();
  Journal journal;
  auto& hub = mobvista::Events();
  // Failed loads carry a message and failed shows carry the unit id, so the journal gives them
  // different prefixes.
  hub.InterstitialFailed.Subscribe(
      [&](const std::string& m) { journal.push_back("failed: " + m); });
  hub.InterstitialShownFailed.Subscribe(
      [&](const std::string& u) { journal.push_back("shown-failed " + u); });
  hub.InterstitialLoaded.Subscribe([&] { journal.push_back("loaded"); });
  hub.InterstitialShown.Subscribe([&] { journal.push_back("shown"); });
  hub.InterstitialClicked.Subscribe([&] { journal.push_back("clicked"); });
  hub.InterstitialDismissed.Subscribe([&] { journal.push_back("dismissed"); });

  mv.RequestInterstitial("11111");  // before configuration
  mv.Configure("123456", "key");
  mv.LoadInterstitialUnits({{"11111"}});
  // Declaring the unit is not the same as requesting it: nothing has been loaded, so this show
  // fails.
  mv.ShowInterstitial("11111");
  // One frame delivers both failures, in the order of the calls that caused them.
  Frames(1);
  EXPECT_EQ(journal, (Journal{"failed: the library is not configured", "shown-failed 11111"}));

  journal.clear();
  // The same unit works once it is requested after configuration; the earlier failures leave
  // nothing behind that blocks it.
  mv.RequestInterstitial("11111");
  Frames(10);
  mv.ShowInterstitial("11111");
  Frames(1);
  // A click does not close the ad. Click and close are queued together, and the next frame
  // delivers them in that order.
  AdSandbox::Get().ClickOverlay();
  AdSandbox::Get().CloseOverlay();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"loaded", "shown", "clicked", "dismissed"}));
}

TEST_F(SandboxAdsTest, VideoServiceReportsFinishedSkippedOrFailed) {
  settings.video.videoSeconds = 1;
  Configure();
  auto& video = videoads::VideoAdService::Get();
  std::vector<videoads::ShowResult> results;
  // Every show adds to the same list, so the final comparison also proves that each gave exactly
  // one result.
  auto show = [&] {
    video.Show("rewardedVideo", [&](videoads::ShowResult r) { results.push_back(r); });
  };

  show();  // not initialised: nothing is ready
  Frames(1);
  video.Initialize("1234567");
  EXPECT_TRUE(video.isInitialized());
  // The placements load by themselves once the service is initialised; there is no load call to
  // make.
  Frames(10);
  ASSERT_TRUE(video.IsReady("rewardedVideo"));
  EXPECT_TRUE(video.IsReady("video"));
  show();
  // For this service the overlay is labelled with the game id, not with the placement name.
  EXPECT_EQ(overlay().unitId, "1234567");
  // 1.1 s passes the end of the 1 s video, so closing it now counts as finished.
  Frames(11);
  AdSandbox::Get().CloseOverlay();
  Frames(1);
  EXPECT_FALSE(video.IsReady("rewardedVideo")) << "reloads by itself after a show";
  // Only time is needed here: the reload began without a new request.
  Frames(10);
  ASSERT_TRUE(video.IsReady("rewardedVideo"));
  show();
  // 0.3 s into a 1 s video, so closing it counts as skipped.
  Frames(3);
  AdSandbox::Get().CloseOverlay();
  Frames(1);
  using R = videoads::ShowResult;
  EXPECT_EQ(results, (std::vector<R>{R::Failed, R::Finished, R::Skipped}));

  // On an unsupported device the service never initialises and every show fails.
  settings.videoUnsupportedDevice = true;
  Configure();
  // The service used so far is already initialised, so the backends are installed anew before the
  // unsupported case is tried.
  UseSandboxAds();
  // Fetched again rather than reusing video, which was obtained before the new installation.
  auto& unsupported = videoads::VideoAdService::Get();
  EXPECT_FALSE(unsupported.isSupported());
  unsupported.Initialize("1234567");
  // Two seconds is twice what a supported device needed, so the service is not merely slow.
  Frames(20);
  EXPECT_FALSE(unsupported.isInitialized());
  EXPECT_FALSE(unsupported.IsReady("video"));
  results.clear();
  unsupported.Show("video", [&](R r) { results.push_back(r); });
  Frames(1);
  EXPECT_EQ(results, std::vector<R>{R::Failed});
  // The failed show must not have put a test ad on the screen either.
  EXPECT_FALSE(overlay().visible);
}

TEST_F(SandboxAdsTest, NativeAdsCarryGeneratedContentAndCountClicksOnRegisteredObjects) {
  std::shared_ptr<admob::NativeAppInstallAd> ad;
  auto loader = admob::AdMobLibrary::Get().CreateAdLoader("n", {admob::NativeAdType::AppInstall});
  // The handler keeps a shared pointer, so the ad lives on after the event until the test lets it
  // go.
  loader->OnAppInstallAdLoaded.Subscribe([&](const auto&, auto a) { ad = a; });
  loader->LoadAd({});
  Frames(10);
  ASSERT_TRUE(ad);
  for (const auto& tex : {ad->GetIconTexture(), ad->GetAdChoicesLogoTexture()}) {
    ASSERT_TRUE(tex);
    // A width above 1 rules out a one-pixel placeholder.
    EXPECT_GT(tex->width(), 1);
  }
  ASSERT_FALSE(ad->GetImageTextures().empty());
  for (const std::string& text : {ad->GetHeadlineText(), ad->GetBodyText(),
                                  ad->GetCallToActionText(), ad->GetPrice(), ad->GetStore()})
    EXPECT_FALSE(text.empty());

  GameObject* icon = GameObject::Create("Icon");
  GameObject* image = GameObject::Create("Image");
  GameObject* other = GameObject::Create("Other");
  EXPECT_TRUE(ad->RegisterIconImageGameObject(icon));
  // A null object is turned down with false and registers nothing.
  EXPECT_FALSE(ad->RegisterHeadlineTextGameObject(nullptr));
  // The result counts the objects accepted, so an image and a null give 1.
  EXPECT_EQ(ad->RegisterImageGameObjects({image, nullptr}), 1);

  AdSandbox& sandbox = AdSandbox::Get();
  EXPECT_TRUE(sandbox.ClickObject(icon));
  EXPECT_TRUE(sandbox.ClickObject(image));
  EXPECT_FALSE(sandbox.ClickObject(other));
  // The click on the unregistered object was refused and not counted, which leaves two.
  EXPECT_EQ(sandbox.nativeClicks(), 2);
  // Destroyed at once, so the registration can be checked without running a frame.
  DestroyImmediate(image);
  // The sandbox hands out recorded ads; the cast reaches their list of registrations, which the
  // public ad type does not offer.
  EXPECT_EQ(static_cast<admob::RecordedAppInstallAd&>(*ad).registered.ObjectsOf("image").size(),
            0u);
  // Drops the test's hold on the ad. The icon object still exists, so the refused click below
  // comes from the missing ad, not from a missing object.
  ad.reset();
  EXPECT_FALSE(sandbox.ClickObject(icon)) << "the ad is gone";
}

TEST_F(SandboxAdsTest, EngineResetDropsPendingEventsAndTheTestAd) {
  Journal journal;
  auto ad = admob::AdMobLibrary::Get().CreateInterstitial("i");
  ad->OnAdLoaded.Subscribe([&](const auto&) { journal.push_back("loaded"); });
  // No frame runs before the reset, so this load is still pending when the reset comes.
  ad->LoadAd({});
  auto rewarded = admob::AdMobLibrary::Get().rewardBasedVideo();
  // Only subscribed, never loaded: the shared object is here to show what happens to its handlers.
  rewarded->OnAdLoaded.Subscribe([&](const auto&) { journal.push_back("rewarded loaded"); });
  mobvista::Events().InterstitialLoaded.Subscribe([&] { journal.push_back("mobvista"); });
  // Puts an overlay up directly, without a loaded ad, so that the reset has one to remove.
  ASSERT_TRUE(AdSandbox::Get().ShowOverlay("AdMob", "interstitial", "x", {}));

  Engine::Reset();
  EXPECT_FALSE(overlay().visible);
  EXPECT_TRUE(rewarded->OnAdLoaded.empty()) << "the shared object's handlers died with the world";
  EXPECT_TRUE(mobvista::Events().InterstitialLoaded.empty());
  // Two seconds, twice the latency: a load that had survived the reset would have arrived by now.
  Frames(20);
  EXPECT_TRUE(journal.empty());
  // The sandbox still works after the reset.
  ad->LoadAd({});
  Frames(10);
  // The interstitial belongs to the test, so its handler outlived the reset, unlike those of the
  // shared object. A single entry shows that the dropped load did not come back with the new one.
  EXPECT_EQ(journal, Journal{"loaded"});
}

}  // namespace
}  // namespace ws
