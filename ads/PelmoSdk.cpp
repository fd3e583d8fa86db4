/*
 * Keeps one ad facade registered for the run and sets up what it offers: store links, ad units,
 * the banner, the cross-promotion panel and the ad sequences. Waking registers the first facade
 * and starts the fetch routine; initialize copies one store's configuration into the active
 * fields, then creates the panel and prepares the banner and slots, so the units are in place
 * first. AdMob interstitial events update DoneWithAds while the component is enabled. Other calls
 * forward to the AdMob, MobVista, analytics and cross-promotion objects, and Reflect exposes
 * fields and operations by name.
 */
#include "ads/PelmoSdk.h"

#include <cassert>

#include "ads/ComponentConfig.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene/Instantiate.h"
#include "promo/CrossPromo.h"

namespace ws {

// ---------------------------------------------------------------- Instance

PelmoSdk* PelmoSdkInstance::get() const {
  // The scene walk below runs only when no facade is registered, so the usual read costs one
  // lookup.
  if (PelmoSdk* sdk = registered_.get()) return sdk;
  for (Scene* scene : SceneManager::LoadedScenes())
    for (const auto& object : scene->objects()) {
      // A facade on an inactive object, or under an inactive parent, is passed over.
      if (!object->activeInHierarchy()) continue;
      if (PelmoSdk* sdk = object->GetComponent<PelmoSdk>()) {
        // The first match in scene and object order wins. registered_ is mutable so that this
        // const lookup can store its result.
        registered_ = sdk;
        DontDestroyOnLoad(&sdk->gameObject());
        return sdk;
      }
    }
  // Nothing is stored on a miss, so the next read searches the loaded scenes again.
  return nullptr;
}

PelmoSdk* PelmoSdkInstance::operator->() const {
  PelmoSdk* sdk = get();
  // The assert is compiled out when NDEBUG is defined and a null pointer is then returned, so a
  // caller unsure that a facade exists must test Instance first.
  assert(sdk && "PelmoSdk::Instance used while no facade exists");
  return sdk;
}

// ---------------------------------------------------------------- construction

PelmoSdk::PelmoSdk() { ApplyConfiguration(); }

PelmoSdk::~PelmoSdk() = default;

// Called from the constructor body, after the member initialisers have run, so a configured value
// replaces a default such as SmartBanner instead of being overwritten by it.
void PelmoSdk::ApplyConfiguration() {
  ApplyComponentConfiguration(TypeRegistry::Of<PelmoSdk>(), this);
}

// ---------------------------------------------------------------- lifecycle

void PelmoSdk::Awake() {
  // Read first because initialize appends it to the store links, and with an empty JsonAddress
  // initialize already happens inside the StartRoutine call below.
  bundleIdentifier = Application::bundleIdentifier();
  // Asks registered() and not get(): get() would search the scenes and could register this very
  // object, and then neither branch would run and the fetch would not start.
  if (!Instance.registered()) {
    // Registered before the routine starts, so code that the routine reaches can already read
    // Instance and find this facade.
    Instance.Register(this);
    StartRoutine(FecthJsonForNewAdsequence());
    DontDestroyOnLoad(&gameObject());
  } else if (Instance.registered() != this) {
    // Destroys the whole object of a later copy, including any other components on it.
    Destroy(&gameObject());
  }
}

// Both AdMob interstitials raise these, so DoneWithAds follows whichever spoke last.
void PelmoSdk::OnEnable() {
  // The array index ties a handle to its list, and OnDisable must use the same pairing. A normal
  // ad that loads, shows and closes moves DoneWithAds through 1, 3 and 4.
  interstitialHandlers_[0] = adMob->InterstitialShown.Subscribe([this] {
    DoneWithAds = InterstitalState::Shown;
    Log::Info("Interstial is showing sdk");
  });
  interstitialHandlers_[1] = adMob->InterstitialFailed.Subscribe([this] {
    DoneWithAds = InterstitalState::NotLoaded;
    Log::Info("Interstial is is Unknown Condition");
  });
  interstitialHandlers_[2] = adMob->InterstitialLoaded.Subscribe([this] {
    DoneWithAds = InterstitalState::Loaded;
    Log::Info("Sdk Interstitial Loaded");
  });
  interstitialHandlers_[3] = adMob->InterstitialClosed.Subscribe([this] {
    DoneWithAds = InterstitalState::Closed;
    Log::Info("Interstial is closed sdk");
  });
}

// Detached again so that enabling the facade twice does not double each line.
void PelmoSdk::OnDisable() {
  // A handle goes back to the list that issued it; handles of different lists are not
  // interchangeable.
  adMob->InterstitialShown.Unsubscribe(interstitialHandlers_[0]);
  adMob->InterstitialFailed.Unsubscribe(interstitialHandlers_[1]);
  adMob->InterstitialLoaded.Unsubscribe(interstitialHandlers_[2]);
  adMob->InterstitialClosed.Unsubscribe(interstitialHandlers_[3]);
}

// ---------------------------------------------------------------- initialize

void PelmoSdk::initialize() {
  // A repeat call changes nothing, so sequences replaced after the first run are not prepared by
  // calling this again.
  if (initialized) return;
  if (androidStore == AndroidStore::Amazon) {
    // MobVista, the engine video ads and native ads stay unconfigured on Amazon.
    rateUsURL = amRateUsURL + bundleIdentifier;
    // Built from the finished rate-us link, so it must follow the line above. With the bundle
    // identifier com.example.game, rateUsURL ends in "p=com.example.game" and this one in
    // "p=com.example.game&showAll=1".
    moreFunURL = rateUsURL + "&showAll=1";
    admobBannerID = amAdmobBannerID;
    admobInterstitialID = amAdmobInterstitialID;
    admobHouseInterstitialID = amAdmobHouseInterstitialID;
    admobRewardedID = amAdmobRewardedID;
  } else {
    RequestNativeAdvanced();
    moreFunURL = gpMoreFunURL;
    // Here the two links are independent: the bundle identifier is appended to the rate-us prefix,
    // while the more-games link is taken as configured.
    rateUsURL = gpRateUsURL + bundleIdentifier;
    admobBannerID = gpAdmobBannerID;
    admobInterstitialID = gpAdmobInterstitialID;
    admobHouseInterstitialID = gpAdmobHouseInterstitialID;
    admobRewardedID = gpAdmobRewardedID;
    MobVistaAppID = gpMobVistaAppID;
    MobVistaApiKey = gpMobVistaApiKey;
    MobVistaInterstitialID = gpMobVistaInterstitialID;
    MobVistaRewardedID = gpMobVistaRewardedID;
    orvoAdsID = gpOrvoAdsID;
  }
  CreateCrossPromo();
  // Needs admobBannerID from the store branch above. With admobBanner off no banner is requested
  // here, and ShowBanner and HideBanner do nothing while no banner view exists.
  if (admobBanner) initializeAdmobBanner();
  // Runs after the store branch so that the active units are set. A sequence of three slots makes
  // five calls, three for the slots and two for the failovers; a network named in several places
  // is passed again each time.
  for (const AdSequence& sequence : adSequences) {
    for (AdNetwork network : sequence.adSequence) initAdNetwork(network);
    initAdNetwork(sequence.failOver);
    initAdNetwork(sequence.failOver2);
  }
  initialized = true;
}

// The panel is a child of the facade's object, so it survives scene loads with it.
void PelmoSdk::CreateCrossPromo() {
  // Without a template crossPromo stays empty and the rest of initialize still runs.
  if (!PelmoCrossPromo) {
    Log::Warning("PelmoSdk on " + gameObject().path() + ": no PelmoCrossPromo template set");
    return;
  }
  GameObject* panel =
      Instantiate(PelmoCrossPromo, Vector3(0), Quaternion(1, 0, 0, 0), &transform());
  // crossPromo also stays empty when no panel was created, which is why showPelmoInterstitial
  // tests it before use.
  if (panel) crossPromo = panel->GetComponentInChildren<CrossPromo>(true);
}

// ---------------------------------------------------------------- banner, links, analytics

std::string PelmoSdk::MoreFunURL() const { return moreFunURL; }
// Both link getters return an empty string until initialize has picked a store group.
std::string PelmoSdk::RateUsURL() const { return rateUsURL; }

void PelmoSdk::ShowBanner() {
  // A missing banner is not created here; it has to come from an earlier initializeAdmobBanner
  // call.
  if (!adMob->bannerView) return;
  // Returns at its own guard when initializeAdmobBanner has already run, so showing the banner
  // repeatedly does not request it again.
  initializeAdmobBanner();
  adMob->ShowAdmobBanner();
}

void PelmoSdk::HideBanner() {
  // Hiding leaves initAdmobBanner set, so a later ShowBanner does not request a second banner.
  if (adMob->bannerView) adMob->HideAdmobBanner();
}

void PelmoSdk::initializeAdmobBanner() {
  if (initAdmobBanner) return;
  const int size = static_cast<int>(admobBannerSize);
  // The cast relies on BannerSize and admob::AdSize using the same numbers from 0 to 4.
  // SmartBanner is 4 and passes; a value of 5 would skip the request. A size added to one enum
  // needs its match in the other, and a wider range here.
  if (size >= 0 && size <= 4)
    adMob->RequestBanner(admobBannerID, static_cast<admob::AdSize>(size), admobBannerPosition);
  // Set whether or not a request was made, so the size is examined once per facade.
  initAdmobBanner = true;
}

void PelmoSdk::LogScreen(const std::string& title) { Analytics::CustomEvent(title); }

void PelmoSdk::SetGenderAge(int gender, int age) {
  // A gender value other than 0 or 1, including a negative one, is sent as Unknown.
  Analytics::SetUserGender(gender == 0   ? Gender::Male
                           : gender == 1 ? Gender::Female
                                         : Gender::Unknown);
  // Age 30 in the year 2000 gives 1970. The result is an estimate to within a year, since the
  // birthday may still be to come, and age is not range-checked.
  Analytics::SetUserBirthYear(Clock::Now().year - age);
}

// Returns true whether or not a panel exists, so the result does not tell a caller that something
// was shown.
bool PelmoSdk::showPelmoInterstitial() {
  if (crossPromo) crossPromo->showPelmoAds();
  return true;
}

void PelmoSdk::RequestMobVistaInterstitial() {
  mobvista->requestMobVistaInterstitial(gpMobVistaInterstitialID);
}

// Passes the active unit, which initialize fills in the branch for stores other than Amazon, so
// initialize has to come first.
void PelmoSdk::RequestMobVistaRewarded() { mobvista->requestMobVistaRewarded(MobVistaRewardedID); }

// ---------------------------------------------------------------- reflection

void PelmoSdk::Reflect(TypeBuilder<PelmoSdk>& t) {
  // Private table fields: not scene data; the configuration ones may still be set
  // from configuration and --set, the run state is read-only.
  constexpr uint32_t kConfig = kNotSerialized;
  constexpr uint32_t kState = kReadOnly | kNotSerialized;
  // The string is the name that configuration and --set use, as in PelmoSdk.JsonAddress, so
  // renaming it breaks existing keys even if the member keeps its name.
  t.Field("JsonAddress", &PelmoSdk::JsonAddress);
  t.Field("adSequences", &PelmoSdk::adSequences);
  t.Field("admobBanner", &PelmoSdk::admobBanner);
  t.Field("admobBannerSize", &PelmoSdk::admobBannerSize);
  t.Field("admobBannerPosition", &PelmoSdk::admobBannerPosition);
  t.Field("initialized", &PelmoSdk::initialized, kState);
  t.Field("bundleIdentifier", &PelmoSdk::bundleIdentifier, kState);
  t.Field("androidStore", &PelmoSdk::androidStore, kConfig);
  t.Field("gpMoreFunURL", &PelmoSdk::gpMoreFunURL);
  t.Field("gpRateUsURL", &PelmoSdk::gpRateUsURL, kConfig);
  t.Field("gpAdmobBannerID", &PelmoSdk::gpAdmobBannerID);
  t.Field("gpAdmobInterstitialID", &PelmoSdk::gpAdmobInterstitialID);
  t.Field("gpAdmobHouseInterstitialID", &PelmoSdk::gpAdmobHouseInterstitialID);
  t.Field("gpAdmobRewardedID", &PelmoSdk::gpAdmobRewardedID);
  t.Field("gpOrvoAdsID", &PelmoSdk::gpOrvoAdsID);
  t.Field("gpNativeAdvancedID", &PelmoSdk::gpNativeAdvancedID);
  t.Field("gpMobVistaAppID", &PelmoSdk::gpMobVistaAppID);
  t.Field("gpMobVistaApiKey", &PelmoSdk::gpMobVistaApiKey);
  t.Field("gpMobVistaInterstitialID", &PelmoSdk::gpMobVistaInterstitialID);
  t.Field("gpMobVistaRewardedID", &PelmoSdk::gpMobVistaRewardedID);
  t.Field("amRateUsURL", &PelmoSdk::amRateUsURL, kConfig);
  t.Field("amAdmobBannerID", &PelmoSdk::amAdmobBannerID);
  t.Field("amAdmobInterstitialID", &PelmoSdk::amAdmobInterstitialID);
  t.Field("amAdmobHouseInterstitialID", &PelmoSdk::amAdmobHouseInterstitialID);
  t.Field("amAdmobRewardedID", &PelmoSdk::amAdmobRewardedID);
  // Registered so that configuration and scene data for this group still find their fields.
  t.Field("aSMoreFunURL", &PelmoSdk::aSMoreFunURL);
  t.Field("aSRateUsURL", &PelmoSdk::aSRateUsURL);
  t.Field("aSAdmobBannerID", &PelmoSdk::aSAdmobBannerID);
  t.Field("aSAdmobInterstitialID", &PelmoSdk::aSAdmobInterstitialID);
  t.Field("aSAdmobHouseInterstitialID", &PelmoSdk::aSAdmobHouseInterstitialID);
  t.Field("aSAdmobRewardedID", &PelmoSdk::aSAdmobRewardedID);
  t.Field("aSOrvoAdsID", &PelmoSdk::aSOrvoAdsID);
  t.Field("aSNativeAdvancedID", &PelmoSdk::aSNativeAdvancedID);
  t.Field("asMobVistaAppID", &PelmoSdk::asMobVistaAppID);
  t.Field("asMobVistaApiKey", &PelmoSdk::asMobVistaApiKey);
  t.Field("asMobVistaInterstitialID", &PelmoSdk::asMobVistaInterstitialID);
  t.Field("asMobVistaRewardedID", &PelmoSdk::asMobVistaRewardedID);
  t.Field("DoneWithAds", &PelmoSdk::DoneWithAds);
  // The active fields are read-only here because initialize derives them from a store group; to
  // change a unit, set the matching group field before initialize runs.
  t.Field("MobVistaAppID", &PelmoSdk::MobVistaAppID, kState);
  t.Field("MobVistaApiKey", &PelmoSdk::MobVistaApiKey, kState);
  t.Field("MobVistaInterstitialID", &PelmoSdk::MobVistaInterstitialID, kState);
  t.Field("MobVistaRewardedID", &PelmoSdk::MobVistaRewardedID, kState);
  t.Field("moreFunURL", &PelmoSdk::moreFunURL, kState);
  t.Field("rateUsURL", &PelmoSdk::rateUsURL, kState);
  t.Field("admobBannerID", &PelmoSdk::admobBannerID, kState);
  t.Field("admobInterstitialID", &PelmoSdk::admobInterstitialID, kState);
  t.Field("admobHouseInterstitialID", &PelmoSdk::admobHouseInterstitialID, kState);
  t.Field("admobRewardedID", &PelmoSdk::admobRewardedID, kState);
  t.Field("orvoAdsID", &PelmoSdk::orvoAdsID, kState);
  t.Field("initAdmobBanner", &PelmoSdk::initAdmobBanner, kState);
  t.Field("initAdmobInterstitial", &PelmoSdk::initAdmobInterstitial, kState);
  t.Field("initAdmobHouseInterstitial", &PelmoSdk::initAdmobHouseInterstitial, kState);
  t.Field("initAdmobRewarded", &PelmoSdk::initAdmobRewarded, kState);
  t.Field("PelmoCrossPromo", &PelmoSdk::PelmoCrossPromo);
  t.Field("crossPromo", &PelmoSdk::crossPromo, kState);
  t.Field("Gameslist", &PelmoSdk::Gameslist, kState);
  t.Field("currNetwork", &PelmoSdk::currNetwork, kState);
  t.Field("NativeAppInstallAdReady", &PelmoSdk::NativeAppInstallAdReady, kState);
  t.Field("NativeContentAdReady", &PelmoSdk::NativeContentAdReady, kState);
  // For scripts: the position of each sequence (run state, left out of the records'
  // values), and what the AdMob and MobVista clients hold.
  t.Property(
      "adSequenceCounts",
      [](const PelmoSdk& s) {
        // Built afresh on each read, with one entry per sequence in order, so the index is the
        // sequence id. Two sequences give two numbers, and no sequences give an empty list.
        std::vector<int> counts;
        for (const AdSequence& sequence : s.adSequences) counts.push_back(sequence.Count());
        return counts;
      },
      nullptr, kNotSerialized);
  // Reads through adMob without a null test, relying on the client that the member initialiser
  // creates with the facade. The MobvistaConfigured property below relies on mobvista in the same
  // way.
  t.Property(
      "hasBanner", [](const PelmoSdk& s) { return s.adMob->bannerView != nullptr; }, nullptr,
      kNotSerialized);
  t.Property(
      "MobvistaConfigured", [](const PelmoSdk& s) { return s.mobvista->MobvistaConfigured; },
      nullptr, kNotSerialized);

  // Operations are registered under strings, so a renamed method keeps working for those who use
  // the name as long as its string stays the same.
  t.Op("initialize", &PelmoSdk::initialize);
  t.Op("ShowBanner", &PelmoSdk::ShowBanner);
  t.Op("HideBanner", &PelmoSdk::HideBanner);
  t.Op("initializeAdmobBanner", &PelmoSdk::initializeAdmobBanner);
  t.Op("LogScreen", &PelmoSdk::LogScreen);
  t.Op("showPelmoInterstitial", &PelmoSdk::showPelmoInterstitial);
  t.Op("RequestMobVistaInterstitial", &PelmoSdk::RequestMobVistaInterstitial);
  t.Op("RequestMobVistaRewarded", &PelmoSdk::RequestMobVistaRewarded);
  t.Op("ShowSequence", &PelmoSdk::ShowSequence);
  t.Op("showAdNetwork", &PelmoSdk::showAdNetwork);
  t.Op("initAdNetwork", &PelmoSdk::initAdNetwork);
  t.Op("FecthJsonForNewAdsequence", &PelmoSdk::FecthJsonForNewAdsequence);
  t.Op("ShowAdmobInterstitial", &PelmoSdk::ShowAdmobInterstitial);
  t.Op("ShowAdmobHouseInterstitial", &PelmoSdk::ShowAdmobHouseInterstitial);
  t.Op("ShowAdmobRewardedVideo", &PelmoSdk::ShowAdmobRewardedVideo);
  t.Op("ShowMobVistaInterstitial", &PelmoSdk::ShowMobVistaInterstitial);
  t.Op("ShowMobVistaRewarded", &PelmoSdk::ShowMobVistaRewarded);
  t.Op("DelayedAdmobInterstitialReload", &PelmoSdk::DelayedAdmobInterstitialReload);
  t.Op("DelayedAdmobHouseInterstitialReload", &PelmoSdk::DelayedAdmobHouseInterstitialReload);
  t.Op("DelayedMobvistaInterStitailRequest", &PelmoSdk::DelayedMobvistaInterStitailRequest);
  t.Op("DelayMobvistaRewardedRequest", &PelmoSdk::DelayMobvistaRewardedRequest);
  t.Op("initializeAdmobInterstitial", &PelmoSdk::initializeAdmobInterstitial);
  t.Op("initializeAdmobHouseInterstitial", &PelmoSdk::initializeAdmobHouseInterstitial);
  t.Op("initializeAdmobRewardedVideo", &PelmoSdk::initializeAdmobRewardedVideo);
  t.Op("RequestNativeAdvanced", &PelmoSdk::RequestNativeAdvanced);
  t.Op("RequestNativeAdvancedDelayed", &PelmoSdk::RequestNativeAdvancedDelayed);
  t.Op("GetAppInstallData", &PelmoSdk::GetAppInstallData);
  t.Op("GetContentAdData", &PelmoSdk::GetContentAdData);
  t.Op("initializeOrvoAds", &PelmoSdk::initializeOrvoAds);
  t.Op("ShowOrvoAd", &PelmoSdk::ShowOrvoAd);
  t.Op("ShowOrvoRewardedAd", &PelmoSdk::ShowOrvoRewardedAd);
  t.Op("HandleShowResult", &PelmoSdk::HandleShowResult);
  t.Op("isOrvoRewardedAvailable", &PelmoSdk::isOrvoRewardedAvailable);
}

WORKSITE_COMPONENT(PelmoSdk)

}  // namespace ws
