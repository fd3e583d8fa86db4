// The scriptable fakes raise nothing by themselves: every event comes when the test
// asks, and every call is recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adlib/RecordedNativeAds.h"
#include "platform/core/Engine.h"
#include "tests/fakes/adlib/AdBackends.h"
#include "tests/fakes/adlib/FakeAdMob.h"
#include "tests/fakes/adlib/FakeMobVista.h"
#include "tests/fakes/adlib/FakeVideoAds.h"

namespace ws {
namespace {

using Journal = std::vector<std::string>;

// Each test installs its own fake with Replace; TearDown clears it so that it does not serve the
// next test.
struct FakeAdsTest : ::testing::Test {
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { ClearAdBackends(); }
  static void Frames(int n) {
    // Each frame is half a second, so 20 frames give a timer-driven event 10 seconds in which to
    // show itself.
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(0.5f);
  }
};

TEST_F(FakeAdsTest, AdMobEventsFireOnlyWhenTheTestSaysSo) {
  // Installed before the library is first asked for an ad, so that the ad comes from this fake.
  FakeAdMob& fake = FakeAdMob::Replace();
  Journal journal;
  auto ad = admob::AdMobLibrary::Get().CreateInterstitial("unit");
  ad->OnAdLoaded.Subscribe([&](const auto& s) { journal.push_back("loaded " + s.ToString()); });
  ad->OnAdOpening.Subscribe([&](const auto&) { journal.push_back("opening"); });
  ad->OnAdClosed.Subscribe([&](const auto&) { journal.push_back("closed"); });
  ad->OnAdFailedToLoad.Subscribe([&](const auto& s, const admob::AdFailedToLoadEventArgs& e) {
    journal.push_back("failed " + e.message + " " + s.ToString());
  });
  ad->LoadAd({});
  Frames(20);
  ASSERT_EQ(fake.interstitials.size(), 1u);
  // f is the fake's view of the same ad: the test raises events through f and watches them through
  // ad.
  FakeInterstitialAd& f = *fake.interstitials[0];
  EXPECT_EQ(f.adUnitId(), "unit");
  EXPECT_EQ(f.loadCount, 1);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(ad->IsLoaded());

  // A failure and then a load on one object: both reach the journal in this order, and IsLoaded
  // follows the later one.
  f.SimulateFailedToLoad("No fill");
  f.SimulateLoaded();
  EXPECT_TRUE(ad->IsLoaded());
  ad->Show();
  // Show is only counted; the opening and closing events need the Simulate calls below.
  EXPECT_EQ(f.showCount, 1);
  f.SimulateOpening();
  f.SimulateClosed();
  EXPECT_EQ(journal, (Journal{"failed No fill admob.InterstitialAd", "loaded admob.InterstitialAd",
                              "opening", "closed"}));

  // The shared rewarded video and a native loader, likewise.
  journal.clear();
  auto rewarded = admob::AdMobLibrary::Get().rewardBasedVideo();
  // Repeated calls give the same object, which is why one fake.rewarded can stand for it.
  EXPECT_EQ(rewarded, admob::AdMobLibrary::Get().rewardBasedVideo());
  rewarded->OnAdRewarded.Subscribe(
      [&](const auto&, const admob::Reward& r) { journal.push_back("rewarded " + r.type); });
  rewarded->LoadAd({}, "r-unit");
  // The rewarded video gets its unit id with the load, not at creation as the interstitial does.
  EXPECT_EQ(fake.rewarded->lastAdUnitId, "r-unit");
  fake.rewarded->SimulateRewarded("coins", 3);
  auto loader = admob::AdMobLibrary::Get().CreateAdLoader("n", {admob::NativeAdType::AppInstall});
  loader->OnAppInstallAdLoaded.Subscribe(
      [&](const auto&, auto a) { journal.push_back("native " + a->GetHeadlineText()); });
  auto native = std::make_shared<admob::RecordedAppInstallAd>();
  native->headline = "Crane Hero";
  // at(0) throws when no loader was recorded, so the test fails there instead of reading past the
  // end.
  fake.loaders.at(0)->SimulateAppInstallAdLoaded(native);
  EXPECT_EQ(journal, (Journal{"rewarded coins", "native Crane Hero"}));
}

TEST_F(FakeAdsTest, MobVistaRecordsCallsAndAnswersReadinessAsTold) {
  FakeMobVista& fake = FakeMobVista::Replace();
  auto& mv = mobvista::MobVistaLibrary::Get();
  mv.Configure("123456", "0123456789abcdef0123456789abcdef");
  mv.LoadInterstitialUnits({{"11111", mobvista::AdCategory::All}});
  mv.RequestInterstitial("11111");
  mv.LoadRewardedVideoUnits({"22222"});
  // Loading the unit does not make it ready; the fake answers from readyUnits alone.
  EXPECT_FALSE(mv.IsVideoReadyToPlay("22222"));
  fake.readyUnits.insert("22222");
  EXPECT_TRUE(mv.IsVideoReadyToPlay("22222"));
  mv.ShowRewardedVideo("22222", "1", "1");
  mv.CleanAllVideoFileCache("22222");
  // The journal holds the six commands in call order. The two readiness questions leave no entry,
  // and the 0 after the first unit id is its category as a number.
  EXPECT_EQ(fake.calls, (Journal{"Configure 123456 0123456789abcdef0123456789abcdef",
                                 "LoadInterstitialUnits 11111:0", "RequestInterstitial 11111",
                                 "LoadRewardedVideoUnits 22222", "ShowRewardedVideo 22222 1 1",
                                 "CleanAllVideoFileCache 22222"}));
}

TEST_F(FakeAdsTest, VideoAdsEndEachShowWithTheChosenResult) {
  FakeVideoAds& fake = FakeVideoAds::Replace();
  auto& video = videoads::VideoAdService::Get();
  fake.supported = false;
  video.Initialize("game");
  // An unsupported device leaves the service uninitialised, yet a later Initialize on the same
  // fake still takes effect.
  EXPECT_FALSE(video.isInitialized());
  fake.supported = true;
  video.Initialize("game");
  EXPECT_EQ(fake.gameId, "game");
  fake.readyPlacements.insert("rewardedVideo");
  EXPECT_TRUE(video.IsReady("rewardedVideo"));
  EXPECT_FALSE(video.IsReady("video"));

  std::vector<std::string> results;
  video.Show("rewardedVideo", [&](videoads::ShowResult r) { results.emplace_back(ToString(r)); });
  Frames(10);
  // Five seconds of frames bring no result, so the show is still waiting for EndShow.
  EXPECT_TRUE(results.empty());
  // EndShow returns true when it had a show to end. The second call finds none, returns false and
  // adds no result.
  EXPECT_TRUE(fake.EndShow(videoads::ShowResult::Skipped));
  EXPECT_FALSE(fake.EndShow(videoads::ShowResult::Finished)) << "one result per show";
  EXPECT_EQ(results, std::vector<std::string>{"Skipped"});
  EXPECT_EQ(fake.shows, std::vector<std::string>{"rewardedVideo"});
}

TEST(AdTextForms, SenderAndRewardData) {
  struct Row {
    mobvista::RewardData data;
    const char* text;
  };
  // Amounts print without trailing zeros, 5 as "5" and 2.5 as "2.5". An empty name keeps its
  // separating space, and the third member does not appear in the text.
  const Row rows[] = {
      {{"coins", 5, true}, "coins x5"},
      {{"gems", 2.5, true}, "gems x2.5"},
      {{"", 0, false}, " x0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(mobvista::ToString(r.data), r.text);
  }
  // Compared as C strings, by content. It is the same text that the sender's ToString gave in the
  // first test's journal.
  EXPECT_STREQ(admob::InterstitialAd::kTextForm, "admob.InterstitialAd");
}

}  // namespace
}  // namespace ws
