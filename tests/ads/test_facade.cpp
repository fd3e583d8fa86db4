// The facade's lifecycle and configuration: one facade per run, configuration under
// the field names with scene data and field overrides over it, the store links, the
// banner, analytics and the interstitial state.
#include <limits>

#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneFiles.h"
#include "tests/ads/AdsTest.h"

using namespace ws;
using N = AdNetwork;

namespace adstest {
namespace {

// Each test builds a PelmoSdk through MakeSdk, whose callback fills the fields before start-up
// reads them, and then checks the facade's own fields, the log, or the calls recorded by the admob
// and analytics fakes. PelmoSdk::Instance is state shared by the whole process, so a test that
// builds several facades in a row has to release one before it makes the next. The fakes outlive a
// single facade as well, which is why table tests clear their lists between rows and can then
// expect exact counts. Requests go in through ShowSequence and ShowBanner, while network events
// come back through the fakes' Simulate calls.
class Facade : public AdsTest {};

// Both rate-us links are a configured prefix followed by the bundle identifier. The more-fun link
// differs by store: Google uses gpMoreFunURL unchanged, while Amazon takes its rate-us link and
// appends "&showAll=1".
TEST_F(Facade, StoreLinksFollowTheTargetedStore) {
  struct Row {
    const char* name;
    AndroidStore store;
    std::string moreFun, rateUs;
  };
  const Row rows[] = {
      {"Amazon", AndroidStore::Amazon,
       "http://amazon.test/gp/mas/dl/android?p=com.company.app&showAll=1",
       "http://amazon.test/gp/mas/dl/android?p=com.company.app"},
      {"Google", AndroidStore::Google, "https://play.test/store/apps/dev?id=Maker",
       "https://play.test/store/apps/details?id=com.company.app"},
  };
  Application::SetBundleIdentifier("com.company.app");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Both stores' values are set in both rows, so a facade that read the other store's field
    // would return a wrong value rather than an empty one.
    PelmoSdk* sdk = MakeSdk([&](PelmoSdk& s) {
      s.androidStore = r.store;
      s.gpMoreFunURL = "https://play.test/store/apps/dev?id=Maker";
      s.gpRateUsURL = "https://play.test/store/apps/details?id=";
      s.amRateUsURL = "http://amazon.test/gp/mas/dl/android?p=";
      s.gpAdmobInterstitialID = "gp-inter";
      s.amAdmobInterstitialID = "am-inter";
      s.gpMobVistaAppID = "123456";
      s.gpMobVistaApiKey = "0123456789abcdef0123456789abcdef";
    });
    EXPECT_EQ(sdk->MoreFunURL(), r.moreFun);
    EXPECT_EQ(sdk->RateUsURL(), r.rateUs);
    const bool amazon = r.store == AndroidStore::Amazon;
    EXPECT_EQ(sdk->admobInterstitialID, amazon ? "am-inter" : "gp-inter");
    // Amazon builds leave MobVista unconfigured and request no native ad.
    EXPECT_EQ(sdk->MobVistaAppID, amazon ? "" : "123456");
    EXPECT_EQ(admob->loaders.size(), amazon ? 0u : 1u);
    // Nor later: the retry after a native presenter goes away asks for nothing there.
    sdk->RequestNativeAdvancedDelayed();
    // The delayed request waits two seconds, so 2.1 seconds carries the run just past it: Google
    // goes from one loader to two, Amazon stays at none.
    Run(2.1f);
    EXPECT_EQ(admob->loaders.size(), amazon ? 0u : 2u);
    // The counts above are absolute, so loaders left from this row would be added to those of the
    // next.
    admob->loaders.clear();
    Drop(sdk);
  }
}

// Both facades get the same sequences on purpose. The first has moved on to position 1, so a
// second facade that took over or reset the state would show up as position 0.
TEST_F(Facade, ASecondFacadeDestroysItselfAndTheFirstKeepsItsPositions) {
  PelmoSdk* first = MakeSdk([](PelmoSdk& s) { s.adSequences = {Seq({N::EMPTY, N::EMPTY})}; });
  first->ShowSequence(0);
  ASSERT_EQ(first->adSequences[0].Count(), 1);
  PelmoSdk* second = MakeSdk([](PelmoSdk& s) { s.adSequences = {Seq({N::EMPTY, N::EMPTY})}; });
  // The Ref is taken while the second object still exists, since the raw pointer must not be used
  // once the frame has run. A Ref tests false when its object has been destroyed.
  Ref<GameObject> secondObject = &second->gameObject();
  Frames(1);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(PelmoSdk::Instance.get(), first);
  EXPECT_EQ(first->adSequences[0].Count(), 1);
  // Living in the DontDestroyOnLoad scene is what lets the facade and its positions outlast a
  // scene change.
  EXPECT_EQ(first->gameObject().scene(), &SceneManager::DontDestroyOnLoadScene());
}

TEST_F(Facade, ASequenceIdOutOfRangeDoesNothing) {
  PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) {
    s.adSequences = {Seq({N::ADMOBINTERSTITIAL}), Seq({N::PELMOINTERSTITIAL, N::EMPTY})};
  });
  // One valid request first moves sequence 1 to position 1 and sets currNetwork, so the checks in
  // the loop compare against values that differ from a fresh facade's.
  sdk->ShowSequence(1);
  ClearLog();
  // With two sequences the valid ids are 0 and 1, so -1 and 2 are the nearest misses on either
  // side; the other two are far out, one of them the smallest int.
  for (int id : {-1, 2, 1000, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(id);
    sdk->ShowSequence(id);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(sdk->adSequences[0].Count(), 0);
    EXPECT_EQ(sdk->adSequences[1].Count(), 1);
    EXPECT_EQ(sdk->currNetwork, N::PELMOINTERSTITIAL);
    EXPECT_EQ(admob->interstitials[0]->showCount, 0);
  }
  // A matching file with no sequences leaves every request doing nothing.
  sdk->adSequences.clear();
  sdk->ShowSequence(0);
  EXPECT_TRUE(Lines().empty());
}

// Reading Instance does not create a facade on demand, so callers have to be ready for an empty
// one.
TEST_F(Facade, WithoutAFacadeInstanceIsEmpty) {
  EXPECT_FALSE(PelmoSdk::Instance);
  EXPECT_EQ(PelmoSdk::Instance.get(), nullptr);
}

// Three layers can set a field, and each row adds one: configuration, then scene data, then a
// field override, with the later layer winning. Only the address is contested; the other values
// come from the configuration and have to arrive in every row.
TEST_F(Facade, ConfigurationFillsFieldsAndSceneDataAndOverridesWinOverIt) {
  struct Row {
    const char* name;
    const char* templateFile;
    const char* overrideValue;  // nullptr: none
    std::string address;
  };
  const Row rows[] = {
      {"configuration only", "SdkPlain", nullptr, "http://127.0.0.1:9/config.json"},
      {"scene data over configuration", "SdkWithAddress", nullptr, "http://127.0.0.1:9/scene.json"},
      {"field override over both", "SdkWithAddress", "http://127.0.0.1:9/override.json",
       "http://127.0.0.1:9/override.json"},
  };
  // The settings must be in place before Instantiate, because the fields are checked straight
  // after it without a frame in between.
  Settings::Set("PelmoSdk.JsonAddress", "http://127.0.0.1:9/config.json");
  Settings::Set("PelmoSdk.androidStore", "Amazon");
  Settings::Set("PelmoSdk.gpMobVistaInterstitialID", "12345");  // digits stay text
  // Networks are written as their enum numbers: [1,3] becomes ADMOBINTERSTITIAL and
  // PELMOINTERSTITIAL, and failOver 2 becomes ADMOBHOUSEINTERSTITIAL.
  Settings::Set("PelmoSdk.adSequences",
                R"([{"adSequence":[1,3],"failOver":2,"failOver2":0,"skipFirst":false}])");
  // The fixtures folder is laid out as a content folder (config/, prefabs/).
  struct FixtureContent {
    // The root is changed in a constructor and put back in the destructor, so it is also restored
    // when a failed ASSERT leaves the test early.
    FixtureContent() { Assets::SetRoot("tests/ads/fixtures"); }
    ~FixtureContent() { Assets::SetRoot(""); }
  } content;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Overrides are global, so each row starts by dropping them and does not depend on the order
    // of the rows.
    SceneFiles::ClearFieldOverrides();
    std::string error;
    if (r.overrideValue) {
      ASSERT_TRUE(SceneFiles::SetFieldOverride("PelmoSdk.JsonAddress", r.overrideValue, error))
          << error;
    }
    GameObject* go = Instantiate(r.templateFile);
    ASSERT_NE(go, nullptr);
    PelmoSdk* sdk = go->GetComponent<PelmoSdk>();
    EXPECT_EQ(sdk->JsonAddress, r.address);
    EXPECT_EQ(sdk->androidStore, AndroidStore::Amazon);
    EXPECT_EQ(sdk->gpMobVistaInterstitialID, "12345");
    ASSERT_EQ(sdk->adSequences.size(), 1u);
    EXPECT_EQ(sdk->adSequences[0].adSequence,
              (std::vector<N>{N::ADMOBINTERSTITIAL, N::PELMOINTERSTITIAL}));
    EXPECT_EQ(sdk->adSequences[0].failOver, N::ADMOBHOUSEINTERSTITIAL);
    DestroyImmediate(go);
    // Instance is emptied by hand so that the next row's facade registers as the first one and
    // does not destroy itself as a duplicate.
    PelmoSdk::Instance.Register(nullptr);
  }
}

// Neither value fits its field: "sometimes" is no boolean, and adSequence holds a string where a
// list belongs. Each is skipped by itself with one log line, and start-up carries on.
TEST_F(Facade, ConfigurationThatDoesNotFitIsLoggedAndSkipped) {
  Settings::Set("PelmoSdk.admobBanner", "sometimes");
  Settings::Set("PelmoSdk.adSequences", R"([{"adSequence": "1, 3"}])");
  PelmoSdk* sdk = MakeSdk({}, false);
  EXPECT_FALSE(sdk->admobBanner);
  EXPECT_TRUE(sdk->adSequences.empty());
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // In field order.
  EXPECT_EQ(lines[0].rfind("Configuration PelmoSdk.adSequences ignored: ", 0), 0u) << lines[0];
  // rfind with position 0 can match only at the start, so this is a prefix test; the reason after
  // the colon is left open.
  EXPECT_EQ(lines[1].rfind("Configuration PelmoSdk.admobBanner ignored: ", 0), 0u) << lines[1];
}

TEST_F(Facade, BannerOnlyWhenConfiguredAndOfAKnownSize) {
  struct Row {
    const char* name;
    bool admobBanner;
    // A plain int, so that a row can hold 7, a size for which no banner is made.
    int size;
    bool created;
    admob::AdSize librarySize;
  };
  const Row rows[] = {
      {"no banner configured", false, 4, false, {}},
      {"smart banner", true, 4, true, admob::AdSize::SmartBanner},
      {"IAB banner is the library's full banner", true, 2, true, admob::AdSize::FullBanner},
      {"size 7 creates nothing", true, 7, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    admob->banners.clear();
    PelmoSdk* sdk = MakeSdk([&](PelmoSdk& s) {
      s.admobBanner = r.admobBanner;
      s.admobBannerSize = static_cast<BannerSize>(r.size);
      s.admobBannerPosition = admob::AdPosition::BottomLeft;
      s.gpAdmobBannerID = "gp-banner";
    });
    // This flag follows the admobBanner switch alone: it is set for size 7 too, although no banner
    // comes of it.
    EXPECT_EQ(sdk->initAdmobBanner, r.admobBanner);
    sdk->ShowBanner();
    sdk->HideBanner();
    sdk->ShowBanner();
    ASSERT_EQ(admob->banners.size(), r.created ? 1u : 0u);  // later ShowBanner calls make none
    // Without a banner there is no banners[0] to inspect, but the facade still has to be dropped
    // before the next row.
    if (!r.created) {
      Drop(sdk);
      continue;
    }
    FakeBannerView& banner = *admob->banners[0];
    EXPECT_EQ(banner.adUnitId(), "gp-banner");
    EXPECT_EQ(banner.size(), r.librarySize);
    EXPECT_EQ(banner.position(), admob::AdPosition::BottomLeft);
    // Two ShowBanner calls with a hide between them lead to a single load: the second shows the
    // existing view again.
    EXPECT_EQ(banner.loadCount, 1);
    EXPECT_TRUE(banner.visible);
    sdk->HideBanner();
    EXPECT_FALSE(banner.visible);
    Drop(sdk);
  }
}

TEST_F(Facade, AnalyticsEventsGenderAndBirthYear) {
  struct Row {
    int gender;
    Gender expected;
  };
  const Row rows[] = {{0, Gender::Male}, {1, Gender::Female}, {2, Gender::Unknown}};
  // The birth year is the current year minus the age, here 2018 - 28 = 1990. The fixed date keeps
  // the result from changing with the calendar.
  Clock::SetFixedDate(2018, 6, 1);
  PelmoSdk* sdk = MakeSdk();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.gender);
    sdk->SetGenderAge(r.gender, 28);
    EXPECT_EQ(analytics->gender, r.expected);
    EXPECT_EQ(analytics->birthYear, 1990);
  }
  sdk->LogScreen("Main Menu");
  EXPECT_EQ(analytics->events, (std::vector<std::string>{"Main Menu"}));
}

// The normal and the house interstitial write to the same DoneWithAds field, so it holds the
// outcome of the latest event from either one. In the second step a failed house ad sets NotLoaded
// although the normal ad has just loaded.
TEST_F(Facade, BothInterstitialsDriveDoneWithAds) {
  PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) {
    s.adSequences = {Seq({N::ADMOBINTERSTITIAL}, N::ADMOBHOUSEINTERSTITIAL)};
  });
  // The steps index this list with 0 and 1, so the test stops here if either ad was not created.
  ASSERT_EQ(admob->interstitials.size(), 2u);
  struct Step {
    int ad;  // 0 normal, 1 house
    const char* event;
    InterstitalState state;
    // Expected log text, which has to match the logged line letter for letter, spelling included.
    const char* line;
  };
  const Step steps[] = {
      {0, "loaded", InterstitalState::Loaded, "Sdk Interstitial Loaded"},
      {1, "failed", InterstitalState::NotLoaded, "Interstial is is Unknown Condition"},
      {0, "opening", InterstitalState::Shown, "Interstial is showing sdk"},
      {0, "closed", InterstitalState::Closed, "Interstial is closed sdk"},
      {1, "loaded", InterstitalState::Loaded, "Sdk Interstitial Loaded"},
      {1, "opening", InterstitalState::Shown, "Interstial is showing sdk"},
      {1, "closed", InterstitalState::Closed, "Interstial is closed sdk"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.ad ? "house " : "normal ") + s.event);
    // The same line recurs for both ads, so the log is emptied before each event to make a count
    // of one meaningful.
    ClearLog();
    FakeInterstitialAd& ad = *admob->interstitials[s.ad];
    const std::string event = s.event;
    if (event == "loaded") ad.SimulateLoaded();
    if (event == "failed") ad.SimulateFailedToLoad("No fill");
    if (event == "opening") ad.SimulateOpening();
    if (event == "closed") ad.SimulateClosed();
    EXPECT_EQ(sdk->DoneWithAds, s.state);
    EXPECT_EQ(Count(s.line), 1);
  }
}

// If enabling again added a second handler beside the first, one loaded event would be logged
// twice.
TEST_F(Facade, EnablingTwiceStillLogsEachNotificationOnce) {
  PelmoSdk* sdk = MakeSdk([](PelmoSdk& s) { s.adSequences = {Seq({N::ADMOBINTERSTITIAL})}; });
  sdk->SetEnabled(false);
  sdk->SetEnabled(true);
  admob->interstitials[0]->SimulateLoaded();
  EXPECT_EQ(Count("Sdk Interstitial Loaded"), 1);
}

}  // namespace
}  // namespace adstest
