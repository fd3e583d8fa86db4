// Each slot shown through the facade with the fakes, the reloads that follow in game
// time, the preparation of the slots at initialisation, and the engine video ads.
#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "promo/CrossPromo.h"
#include "tests/ads/AdsTest.h"

using namespace ws;
using N = AdNetwork;

namespace adstest {
namespace {

// Shared by the tests, so the expected "Configure" calls and the search through the log compare
// with the very text that was set on the facade.
constexpr const char* kApiKey = "0123456789abcdef0123456789abcdef";

// Prepared() hands a test a facade that has already made its first requests, so the calls and
// lines seen afterwards are the test's own doing. The fakes outlive a facade: the table tests drop
// one at the end of each row and build the next against the same fakes, so what a row leaves in
// them has to be cleared by hand.
class Slots : public AdsTest {
 protected:
  // Every network in one sequence, MobVista configured; the first MobVista requests
  // (5 s after preparation) are behind us.
  PelmoSdk* Prepared() {
    // Preparation follows the networks named in the sequences: a test below that names
    // ADMOBINTERSTITIAL alone finds a single interstitial. A network taken out of this list would
    // leave its slot unprepared for the tests that show it.
    PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) {
      s.adSequences = {
          Seq({N::ADMOBINTERSTITIAL, N::ADMOBHOUSEINTERSTITIAL, N::ADMOBREWARDEDVIDEO, N::OrvoVideo,
               N::OrvoRewardedVideo, N::MobvistaINTERSTITIAL, N::MobvistaRewarded})};
      s.gpAdmobInterstitialID = "gp-inter";
      s.gpAdmobHouseInterstitialID = "gp-house";
      s.gpAdmobRewardedID = "gp-rewarded";
      s.gpOrvoAdsID = "1234567";
      s.gpMobVistaAppID = "123456";
      s.gpMobVistaApiKey = kApiKey;
      s.gpMobVistaInterstitialID = "11111";
      s.gpMobVistaRewardedID = "22222";
    });
    // Six seconds pass the five-second mark with one to spare. The calls and the log are cleared
    // only after that, or the first requests would show up in the lists the tests compare.
    Run(6);
    mobvista->calls.clear();
    ClearLog();
    return sdk;
  }
  int CallCount(std::string_view call) const {
    return static_cast<int>(std::count(mobvista->calls.begin(), mobvista->calls.end(), call));
  }
};

// An interstitial is replaced, not loaded again: five seconds after the attempt a new object
// appears, and it does so for the rows that showed nothing as well. The rewarded video is one
// shared object, so its reload shows as a second load on the same fake.
TEST_F(Slots, AdMobSlotsShowWhenLoadedAndReloadFiveSecondsLater) {
  struct Row {
    const char* name;
    N network;
    bool loaded;
    bool shown;
    bool reloadAtOnce;  // the rewarded video asks again without a delay
  };
  const Row rows[] = {
      {"interstitial not loaded", N::ADMOBINTERSTITIAL, false, false, false},
      {"interstitial loaded", N::ADMOBINTERSTITIAL, true, true, false},
      {"house interstitial not loaded", N::ADMOBHOUSEINTERSTITIAL, false, false, false},
      {"house interstitial loaded", N::ADMOBHOUSEINTERSTITIAL, true, true, false},
      {"rewarded video not loaded", N::ADMOBREWARDEDVIDEO, false, false, true},
      {"rewarded video loaded", N::ADMOBREWARDEDVIDEO, true, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Without this reset the size of 2 expected below would include the interstitials of earlier
    // rows, and the rewarded video's loadCount would go on from the previous row.
    admob->interstitials.clear();
    admob->rewarded = std::make_shared<FakeRewardBasedVideoAd>();
    PelmoSdk* sdk = Prepared();
    ASSERT_EQ(admob->interstitials.size(), 2u);
    // Preparation creates the normal interstitial first and the house one second, so the index
    // alone picks the slot.
    const bool house = r.network == N::ADMOBHOUSEINTERSTITIAL;
    FakeInterstitialAd& inter = *admob->interstitials[house ? 1 : 0];
    if (r.network == N::ADMOBREWARDEDVIDEO) {
      if (r.loaded) admob->rewarded->SimulateLoaded();
      EXPECT_EQ(sdk->showAdNetwork(r.network), r.shown);
      EXPECT_EQ(admob->rewarded->showCount, r.shown ? 1 : 0);
      // One load comes from the preparation and one from showAdNetwork itself, with no game time
      // run in between. The row that shows nothing reaches 2 too.
      EXPECT_EQ(admob->rewarded->loadCount, 2);
      EXPECT_EQ(admob->rewarded->lastAdUnitId, "gp-rewarded");
      Drop(sdk);
      continue;
    }
    if (r.loaded) inter.SimulateLoaded();
    EXPECT_EQ(sdk->showAdNetwork(r.network), r.shown);
    EXPECT_EQ(inter.showCount, r.shown ? 1 : 0);
    // The two runs bracket the delay: 4.9 s is still short of five seconds, and 0.2 s more makes
    // 5.1 s, just past it. Neither check depends on the exact frame that reaches the mark.
    Run(4.9f);
    EXPECT_EQ(admob->interstitials.size(), 2u);
    Run(0.2f);
    ASSERT_EQ(admob->interstitials.size(), 3u);
    // Index 2 is the replacement. It must carry the unit of the slot that was asked, so a house
    // reload is told from a normal one by its unit id.
    EXPECT_EQ(admob->interstitials[2]->adUnitId(), house ? "gp-house" : "gp-inter");
    EXPECT_EQ(admob->interstitials[2]->loadCount, 1);
    Drop(sdk);
  }
}

// The event raised on the hub decides the return value, while readiness to play decides only
// whether a rewarded ad really appears. Ready without the event gives false and no call; the event
// without readiness gives true and no show call, yet still a new request within the next 5.1 s.
TEST_F(Slots, MobVistaSlotsCountOnTheLoadedFlagsAlone) {
  struct Row {
    const char* name;
    N network;
    const char* event;  // raised on the hub first, or nullptr
    bool readyToPlay;
    bool shown;
    // Both lists are compared whole, so an empty one asserts that no call at all reached the fake.
    std::vector<std::string> callsAtOnce;
    std::vector<std::string> callsAfterFiveSeconds;
    // The first line logged by the attempt, expected whether or not an ad is loaded.
    const char* lookingLine;
  };
  const Row rows[] = {
      {"interstitial without a loaded ad",
       N::MobvistaINTERSTITIAL,
       nullptr,
       false,
       false,
       {},
       {},
       "Looking for MObvista inter"},
      {"interstitial loaded",
       N::MobvistaINTERSTITIAL,
       "interstitial",
       false,
       true,
       {"ShowInterstitial 11111"},
       {"RequestInterstitial 11111"},
       "Looking for MObvista inter"},
      {"rewarded without a loaded ad",
       N::MobvistaRewarded,
       nullptr,
       true,
       false,
       {},
       {},
       "Looking for MObvista reward"},
      {"rewarded loaded, not ready to play: counts as shown, shows nothing",
       N::MobvistaRewarded,
       "rewarded",
       false,
       true,
       {},
       {"RequestRewardedVideo 22222"},
       "Looking for MObvista reward"},
      {"rewarded loaded and ready",
       N::MobvistaRewarded,
       "rewarded",
       true,
       true,
       {"ShowRewardedVideo 22222 1 1"},
       {"RequestRewardedVideo 22222"},
       "Looking for MObvista reward"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PelmoSdk* sdk = Prepared();
    // Turning the pointer into a string makes the comparisons below work on the text, and a null
    // event matches neither of them.
    const std::string event = r.event ? r.event : "";
    if (event == "interstitial") mobvista::Events().InterstitialLoaded();
    if (event == "rewarded") mobvista::Events().RewardedVideoLoaded("22222");
    if (r.readyToPlay) mobvista->readyUnits.insert("22222");
    // Cleared once the events are raised, so nothing they cause is taken for the work of
    // showAdNetwork.
    mobvista->calls.clear();
    ClearLog();
    EXPECT_EQ(sdk->showAdNetwork(r.network), r.shown);
    EXPECT_EQ(mobvista->calls, r.callsAtOnce);
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().front(), r.lookingLine);
    // Separates the immediate calls from the delayed ones. If the show call stayed in the list,
    // the comparison after 5.1 s would find two entries where the row expects the request alone.
    mobvista->calls.clear();
    Run(5.1f);
    EXPECT_EQ(mobvista->calls, r.callsAfterFiveSeconds);
    // This line belongs to the interstitial's reload, and only after a show that counted. A
    // rewarded reload makes its request without it.
    EXPECT_EQ(Logged("Mobvista Reqeusted"), r.network == N::MobvistaINTERSTITIAL && r.shown);
    // The third row makes unit 22222 ready and the fourth needs it not ready, so the set must not
    // carry over.
    mobvista->readyUnits.clear();
    Drop(sdk);
  }
}

// The reload delay is measured in game time. At time scale 0 a run of 30 s uses up none of it, and
// the full five seconds are still due once the scale is back at 1.
TEST_F(Slots, AReloadFromThePauseScreenWaitsForPlayToResume) {
  PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) {
    // The last argument of Seq is skipFirst, the reason the first ShowSequence(1) shows nothing.
    // Both fail-overs are EMPTY, so no other network steps in for the interstitial.
    s.adSequences = {Seq({N::EMPTY}), Seq({N::ADMOBINTERSTITIAL}, N::EMPTY, N::EMPTY, true)};
  });
  admob->interstitials[0]->SimulateLoaded();
  Time::SetTimeScale(0);
  sdk->ShowSequence(1);  // the first request of the run is skipped
  EXPECT_EQ(admob->interstitials[0]->showCount, 0);
  sdk->ShowSequence(1);
  EXPECT_EQ(admob->interstitials[0]->showCount, 1);
  Run(30);
  EXPECT_EQ(admob->interstitials.size(), 1u);
  Time::SetTimeScale(1);
  // Counted from the return of the time scale, not from the show. Had the 30 s of pause counted,
  // the second interstitial would exist before these 4.9 s were over.
  Run(4.9f);
  EXPECT_EQ(admob->interstitials.size(), 1u);
  Run(0.2f);
  EXPECT_EQ(admob->interstitials.size(), 2u);
}

// A reload due while the remote file is still on its way (an interstitial shown from a
// sequence then): initialize has not picked the unit yet, so it asks for nothing.
TEST_F(Slots, AReloadBeforeInitializeRequestsNothing) {
  PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) {
    s.JsonAddress = "http://127.0.0.1:9/never.json";  // the fetch holds back initialize
    // The unit is set on purpose: the empty list at the end then comes from initialize not having
    // run, not from a missing setting.
    s.gpAdmobInterstitialID = "ca-app-pub-1/2";
  });
  ASSERT_FALSE(sdk->initialized);
  // Both reloads are called directly, as if their delay had just run out, so the test needs
  // neither a show nor any game time.
  sdk->DelayedAdmobInterstitialReload();
  sdk->DelayedAdmobHouseInterstitialReload();
  EXPECT_TRUE(admob->interstitials.empty());
}

// The slot reports success although crossPromo is still null, so the fail-over ADMOBINTERSTITIAL
// is not tried: the log names PELMOINTERSTITIAL and goes straight on to the success line.
TEST_F(Slots, PelmoInterstitialCountsAsShownBeforeThePanelExists) {
  PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) {
    s.JsonAddress = "http://127.0.0.1:9/never.json";  // the fetch holds back initialize
    s.adSequences = {Seq({N::PELMOINTERSTITIAL}, N::ADMOBINTERSTITIAL)};
  });
  ASSERT_FALSE(sdk->initialized);
  ASSERT_FALSE(sdk->crossPromo);
  sdk->ShowSequence(0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"0", "0", "PELMOINTERSTITIAL",
                                               "Network Shown Successfully"}));
  EXPECT_TRUE(sdk->showPelmoInterstitial());
}

TEST_F(Slots, InitializeCreatesTheCrossPromotionPanelUnderTheFacade) {
  PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) {
    std::string error;
    s.PelmoCrossPromo = Template::Load("PelmoCrossPromo", error);
    // A failed ASSERT returns from this lambda alone and the test goes on, so crossPromo needs an
    // ASSERT of its own below before it is followed.
    ASSERT_TRUE(s.PelmoCrossPromo) << error;
  });
  ASSERT_TRUE(sdk->crossPromo);
  // The component sits on a child of the panel's root. One step up from its object is therefore
  // the root, and one more is the facade's object.
  GameObject* panelRoot = sdk->crossPromo->gameObject().parentObject();
  ASSERT_NE(panelRoot, nullptr);
  EXPECT_EQ(panelRoot->parentObject(), &sdk->gameObject());  // it travels with the facade
  EXPECT_EQ(panelRoot->transform().position(), Vector3(0));
  EXPECT_TRUE(sdk->showAdNetwork(N::PELMOINTERSTITIAL));
}

// Networks are repeated within one list, across the two sequences and as fail-overs.
// MobvistaRewarded is named only as a second fail-over and has to be prepared all the same.
TEST_F(Slots, EveryNetworkIsPreparedOncePerRunHoweverOftenItIsNamed) {
  MakeSdk([](PelmoSdk& s) {
    s.adSequences = {
        Seq({N::ADMOBINTERSTITIAL, N::ADMOBINTERSTITIAL, N::ADMOBHOUSEINTERSTITIAL,
             N::MobvistaINTERSTITIAL, N::MobvistaINTERSTITIAL},
            N::ADMOBREWARDEDVIDEO, N::MobvistaRewarded),
        Seq({N::ADMOBREWARDEDVIDEO, N::ADMOBHOUSEINTERSTITIAL}, N::MobvistaINTERSTITIAL)};
    s.gpMobVistaAppID = "123456";
    s.gpMobVistaApiKey = kApiKey;
    s.gpMobVistaInterstitialID = "11111";
    s.gpMobVistaRewardedID = "22222";
  });
  EXPECT_EQ(admob->interstitials.size(), 2u);  // one normal, one house
  EXPECT_EQ(admob->rewarded->loadCount, 1);
  // The order counts too: a single Configure comes first, though two slots depend on it, and then
  // each slot registers its unit once.
  EXPECT_EQ(mobvista->calls, (std::vector<std::string>{"Configure 123456 " + std::string(kApiKey),
                                                       "LoadInterstitialUnits 11111:0",
                                                       "LoadRewardedVideoUnits 22222"}));
  EXPECT_EQ(Count("Mobvista Configured + Appid 123456"), 1);
  mobvista->calls.clear();
  // The first requests come five seconds after the preparation. A count of 1 for each unit shows
  // that this delay was not started again for every mention of the network.
  Run(5.1f);
  EXPECT_EQ(std::count(mobvista->calls.begin(), mobvista->calls.end(), "RequestInterstitial 11111"),
            1);
  EXPECT_EQ(
      std::count(mobvista->calls.begin(), mobvista->calls.end(), "RequestRewardedVideo 22222"), 1);
  EXPECT_EQ(Count("Mobvista Reqeusted"), 1);
}

// Without an app id there is no Configure call, yet both units are registered. Without units
// Configure goes through, and each slot logs a line of its own.
TEST_F(Slots, MissingMobVistaSettingsAreLoggedPerSlot) {
  struct Row {
    const char* name;
    std::string appId, interstitialId, rewardedId;
    std::vector<std::string> lines;
    std::vector<std::string> calls;
  };
  const Row rows[] = {
      {"no app id: the units are still registered",
       "",
       "11111",
       "22222",
       {"Mobvista Essentials Missing", "Initializing mobvista", "Mobvista Essentials Missing"},
       {"LoadInterstitialUnits 11111:0", "LoadRewardedVideoUnits 22222"}},
      {"no units",
       "123456",
       "",
       "",
       {"Mobvista Configured + Appid 123456", "Mobvista ID missing", "Mobvista Rewarded Missing"},
       {"Configure 123456 " + std::string(kApiKey)}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Cleared before MakeSdk, unlike in Prepared(), because the calls and lines made while the
    // facade starts are the ones compared here.
    mobvista->calls.clear();
    ClearLog();
    auto* sdk = MakeSdk([&](PelmoSdk& s) {
      s.adSequences = {Seq({N::MobvistaINTERSTITIAL, N::MobvistaRewarded})};
      s.gpMobVistaAppID = r.appId;
      s.gpMobVistaApiKey = kApiKey;
      s.gpMobVistaInterstitialID = r.interstitialId;
      s.gpMobVistaRewardedID = r.rewardedId;
    });
    EXPECT_EQ(mobvista->calls, r.calls);
    std::vector<std::string> lines = Lines();
    // Lines that name PelmoCrossPromo, a template this test does not set, are taken out, so that
    // the rest can be compared whole and in order.
    std::erase_if(
        lines, [](const std::string& l) { return l.find("PelmoCrossPromo") != std::string::npos; });
    EXPECT_EQ(lines, r.lines);
    Drop(sdk);
  }
}

// Goes through configuration, first requests, loaded events, two shows and the time for reloads
// under both build kinds, then searches each line for the key set here and for the one
// DevelopmentApiKey() returns.
TEST_F(Slots, TheApiKeyIsNeverLogged) {
  for (bool dev : {false, true}) {
    SCOPED_TRACE(dev ? "development build" : "release build");
    // Set before MakeSdk, so that the preparation already runs under the chosen build kind.
    Application::SetDevelopmentBuild(dev);
    PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) {
      s.adSequences = {Seq({N::MobvistaINTERSTITIAL, N::MobvistaRewarded})};
      s.gpMobVistaAppID = "123456";
      s.gpMobVistaApiKey = kApiKey;
      s.gpMobVistaInterstitialID = "11111";
      s.gpMobVistaRewardedID = "22222";
    });
    Run(6);
    mobvista::Events().InterstitialLoaded();
    mobvista::Events().RewardedVideoLoaded("22222");
    sdk->ShowSequence(0);
    sdk->ShowSequence(0);
    Run(6);
    // With an empty log the loop below would check nothing and pass, so a minimum of six lines is
    // required first.
    ASSERT_GT(Lines().size(), 5u);
    for (const std::string& line : Lines()) {
      EXPECT_EQ(line.find(kApiKey), std::string::npos) << line;
      EXPECT_EQ(line.find(MobvistaPelmo::DevelopmentApiKey()), std::string::npos) << line;
    }
    Drop(sdk);
  }
}

// Both networks are named twice, in the list and as fail-overs, and still initialise the engine's
// ads once. An attempt logs the game id line and nothing else, whether or not the placement is
// ready.
TEST_F(Slots, EngineVideoAdsInitialiseOnceAndLogTheGameIdOnEveryShow) {
  PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) {
    s.adSequences = {Seq({N::OrvoVideo, N::OrvoRewardedVideo}, N::OrvoVideo, N::OrvoRewardedVideo)};
    s.gpOrvoAdsID = "1234567";
  });
  EXPECT_EQ(video->initializeCount, 1);
  EXPECT_EQ(video->gameId, "1234567");
  struct Row {
    const char* name;
    N network;
    bool ready;
  };
  const Row rows[] = {{"video not ready", N::OrvoVideo, false},
                      {"video ready", N::OrvoVideo, true},
                      {"rewarded not ready", N::OrvoRewardedVideo, false},
                      {"rewarded ready", N::OrvoRewardedVideo, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Only the row's own placement is made ready, so a slot that asked for the other one would
    // return false in its ready row.
    const char* placement = r.network == N::OrvoVideo ? "video" : "rewardedVideo";
    video->readyPlacements.clear();
    if (r.ready) video->readyPlacements.insert(placement);
    video->shows.clear();
    ClearLog();
    EXPECT_EQ(sdk->showAdNetwork(r.network), r.ready);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Orvo ID: 1234567"}));
    EXPECT_EQ(video->shows,
              r.ready ? std::vector<std::string>{placement} : std::vector<std::string>{});
  }
  // Relies on the last row, which left "rewardedVideo" ready; reordering the rows would change
  // this answer.
  EXPECT_TRUE(sdk->isOrvoRewardedAvailable());
}

TEST_F(Slots, EngineVideoResultsAreOnlyLogged) {
  struct Row {
    videoads::ShowResult result;
    LogLevel level;
    const char* line;
  };
  const Row rows[] = {
      {videoads::ShowResult::Finished, LogLevel::Info, "The ad was successfully shown."},
      {videoads::ShowResult::Skipped, LogLevel::Info,
       "The ad was skipped before reaching the end."},
      {videoads::ShowResult::Failed, LogLevel::Error, "The ad failed to be shown."},
  };
  PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) { s.adSequences = {Seq({N::OrvoRewardedVideo})}; });
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    video->readyPlacements = {"rewardedVideo"};
    ASSERT_TRUE(sdk->ShowOrvoRewardedAd());
    // The show logs lines of its own. Clearing after it has started leaves just the line written
    // for the result.
    ClearLog();
    ASSERT_TRUE(video->EndShow(r.result));
    ASSERT_EQ(Lines(), (std::vector<std::string>{r.line}));
    // Lines() is compared as text, so the level is read from the newest entry of the history,
    // which is the line just checked.
    EXPECT_EQ(Log::History().back().level, r.level);
  }
}

TEST_F(Slots, EngineVideoAdsOnAnUnsupportedDeviceNeverInitialise) {
  // Has to come before MakeSdk, since the facade initialises the video ads while it is being made.
  video->supported = false;
  PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) { s.adSequences = {Seq({N::OrvoVideo}, N::OrvoVideo)}; });
  EXPECT_EQ(video->initializeCount, 0);
  EXPECT_FALSE(sdk->ShowOrvoAd());
  EXPECT_TRUE(Logged("Orvo ID: "));
}

}  // namespace
}  // namespace adstest
