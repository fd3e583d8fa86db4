// The ad services with no backend installed (an executable that forgot to install one):
// each logs the fault once and answers with a backend that does nothing, so the ad layer
// gets ads that never load, never raise an event and never show, and the game goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adlib/AdMobLibrary.h"
#include "platform/adlib/MobVistaLibrary.h"
#include "platform/adlib/VideoAdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/fakes/adlib/AdBackends.h"

namespace ws {
namespace {

// The log history is shared by the whole process, so the fixture remembers where its own part
// begins rather than expecting it to be empty.
struct MissingBackendsTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    // The errors are expected here, so they are kept off the test output; TearDown turns the echo
    // on again for later tests.
    Log::SetEchoToStderr(false);
    ClearAdBackends();
    // Taken last, so lines logged during the set-up are not counted as the test's own.
    logStart = Log::History().size();
  }
  void TearDown() override {
    // Also drops the handlers on the shared mobvista events, which refer to a local variable of
    // the finished test.
    Engine::Reset();
    Log::SetEchoToStderr(true);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().RunFrame(0.5f);
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    const auto& h = Log::History();
    // Looks only at lines added since SetUp and keeps their order, which the final comparison
    // relies on.
    for (size_t i = logStart; i < h.size(); ++i)
      if (h[i].level == LogLevel::Error) out.push_back(h[i].text);
    return out;
  }
  size_t logStart = 0;
};

TEST_F(MissingBackendsTest, EachServiceLogsOnceAndItsAdsNeverLoad) {
  int raised = 0;
  // Takes any number and type of arguments, so one handler fits every event below, whatever its
  // signature.
  auto count = [&raised](const auto&...) { ++raised; };

  admob::AdMobLibrary& admob = admob::AdMobLibrary::Get();
  auto banner = admob.CreateBanner("b", admob::AdSize::Banner, admob::AdPosition::Top);
  auto interstitial = admob.CreateInterstitial("i");
  auto rewarded = admob.rewardBasedVideo();
  auto loader = admob::AdMobLibrary::Get().CreateAdLoader("n", {admob::NativeAdType::Content});
  // Callers get real objects even without a backend, so the ad layer can call them without testing
  // for null.
  ASSERT_TRUE(banner && interstitial && rewarded && loader);
  EXPECT_EQ(interstitial->adUnitId(), "i");
  // Asks the library again on purpose: the object must be the same one, and the repeated use must
  // not log a second error.
  EXPECT_EQ(admob::AdMobLibrary::Get().rewardBasedVideo(), rewarded) << "one rewarded object";
  // Both success and failure are watched, so a count of 0 means silence rather than a failed load.
  banner->OnAdLoaded.Subscribe(count);
  banner->OnAdFailedToLoad.Subscribe(count);
  interstitial->OnAdLoaded.Subscribe(count);
  interstitial->OnAdFailedToLoad.Subscribe(count);
  rewarded->OnAdLoaded.Subscribe(count);
  rewarded->OnAdFailedToLoad.Subscribe(count);
  loader->OnAdFailedToLoad.Subscribe(count);
  banner->LoadAd({});
  banner->Show();
  interstitial->LoadAd({});
  interstitial->Show();
  rewarded->LoadAd({}, "r");
  rewarded->Show();
  loader->LoadAd({});

  mobvista::MobVistaLibrary& mobvista = mobvista::MobVistaLibrary::Get();
  // These events belong to one shared hub, not to an ad object, so they can be subscribed to
  // before a unit is loaded.
  mobvista::Events().InterstitialLoaded.Subscribe(count);
  mobvista::Events().InterstitialFailed.Subscribe(count);
  mobvista::Events().RewardedVideoLoaded.Subscribe(count);
  mobvista::Events().RewardedVideoFailed.Subscribe(count);
  mobvista::Events().RewardedVideoShownFailed.Subscribe(count);
  mobvista.Configure("app", "key");
  mobvista.LoadInterstitialUnits({{"mi", mobvista::AdCategory::All}});
  mobvista.RequestInterstitial("mi");
  mobvista.ShowInterstitial("mi");
  mobvista.LoadRewardedVideoUnits({"mr"});
  mobvista.RequestRewardedVideo("mr");
  mobvista.ShowRewardedVideo("mr", "reward", "user");

  videoads::VideoAdService& video = videoads::VideoAdService::Get();
  video.Initialize("1234567");
  std::vector<videoads::ShowResult> results;
  // A show is the one call here that does get an answer: its callback must run, or a caller
  // waiting for the result would wait for good.
  video.Show("video", [&](videoads::ShowResult r) { results.push_back(r); });

  // Ten seconds of frames, so an event that came late would be counted too.
  Frames(20);
  EXPECT_EQ(raised, 0) << "no load, failure or show is ever raised";
  EXPECT_FALSE(interstitial->IsLoaded());
  EXPECT_FALSE(rewarded->IsLoaded());
  EXPECT_FALSE(mobvista.IsVideoReadyToPlay("mr"));
  EXPECT_FALSE(video.isSupported());
  EXPECT_FALSE(video.isInitialized());
  EXPECT_FALSE(video.IsReady("video"));
  EXPECT_EQ(results, std::vector<videoads::ShowResult>{videoads::ShowResult::Failed})
      << "a show with nothing ready fails at once, once";

  const std::string tail =
      ": no backend installed (the application installs one at start-up); its calls do nothing";
  // The order is that of first use: AdMob, then MobVista, then video. AdMobLibrary::Get is called
  // three times above and still accounts for a single line.
  EXPECT_EQ(Errors(), (std::vector<std::string>{"AdMobLibrary" + tail, "MobVistaLibrary" + tail,
                                                "VideoAdService" + tail}))
      << "one error per service, however often it was used";
}

}  // namespace
}  // namespace ws
