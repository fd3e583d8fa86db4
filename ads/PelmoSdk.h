// The ad facade: the one object through which the game reaches advertising, analytics
// and the store links. It lives for the whole run (the first facade to wake registers
// itself in Instance and survives scene loads; later copies destroy their object).
//
// Start-up: wake-up -> the fetch of the remote sequence file (FecthJsonForNewAdsequence)
// -> initialize (store configuration, cross-promotion panel, banner) -> every slot of
// every sequence prepared (initAdNetwork). With an empty JsonAddress all of it happens
// during the wake-up.
//
// Configuration: each field may be given in content/config under "PelmoSdk.<field>"
// (the configuration groups, the store, the sequences, JsonAddress). It fills the
// field when the facade is made, so scene data and then command-line field overrides
// (--set PelmoSdk.JsonAddress=...) win over it. Keys are never logged.
//
// The sequence machinery and the fetch are in PelmoSdkSequences.cpp, the native-ad
// hand-over in PelmoSdkNative.cpp, the engine video ads in PelmoSdkVideo.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AdMob.h"
#include "ads/AdSequence.h"
#include "ads/AllGamesData.h"
#include "ads/MobvistaPelmo.h"
#include "ads/NativeAdThings.h"
#include "ads/SequencePlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"
#include "platform/scene/Template.h"

namespace ws {

class CrossPromo;
class Download;
class PelmoSdk;

enum class AndroidStore { Google = 0, Amazon = 1 };
// The AdMob sizes of the same names (IABBanner is the library's full banner).
enum class BannerSize {
  Banner = 0,
  MediumRectangle = 1,
  IABBanner = 2,
  Leaderboard = 3,
  SmartBanner = 4
};
enum class InterstitalState { Unknown = 0, Loaded = 1, NotLoaded = 2, Shown = 3, Closed = 4 };

// `PelmoSdk::Instance`: reads like a pointer to the registered facade. When none is
// registered, reading it searches the loaded scenes for an active facade, registers
// the one it finds (if any) and keeps its object across scene loads.
class PelmoSdkInstance {
 public:
  PelmoSdk* get() const;
  PelmoSdk* operator->() const;
  explicit operator bool() const { return get() != nullptr; }
  operator PelmoSdk*() const { return get(); }  // NOLINT: reads like a pointer

  // The registered facade without searching.
  PelmoSdk* registered() const { return registered_.get(); }
  void Register(PelmoSdk* sdk) { registered_ = sdk; }

 private:
  mutable Ref<PelmoSdk> registered_;
};

class PelmoSdk : public Component {
 public:
  static inline PelmoSdkInstance Instance;

  // ---- Scene settings ----
  std::string JsonAddress;              // URL of the remote sequence file; empty: none
  std::vector<AdSequence> adSequences;  // index = sequence id
  bool admobBanner = false;             // create the AdMob banner at initialisation
  BannerSize admobBannerSize = BannerSize::SmartBanner;
  admob::AdPosition admobBannerPosition = admob::AdPosition::Top;

  // ---- Private state ----
  bool initialized = false;
  std::string bundleIdentifier;                      // read at wake-up
  AndroidStore androidStore = AndroidStore::Google;  // the store the build targets

  // ---- Google Play group ----
  std::string gpMoreFunURL;
  std::string gpRateUsURL;  // link prefix ending in "id="; the bundle identifier follows
  std::string gpAdmobBannerID, gpAdmobInterstitialID, gpAdmobHouseInterstitialID, gpAdmobRewardedID;
  std::string gpOrvoAdsID;
  std::string gpNativeAdvancedID;
  std::string gpMobVistaAppID, gpMobVistaApiKey, gpMobVistaInterstitialID, gpMobVistaRewardedID;

  // ---- Amazon group (the more-games link is built from the rate-us link) ----
  std::string amRateUsURL;  // link prefix ending in "p="
  std::string amAdmobBannerID, amAdmobInterstitialID, amAdmobHouseInterstitialID, amAdmobRewardedID;

  // ---- Apple Store group: carried for an iOS build, read by nothing here ----
  std::string aSMoreFunURL, aSRateUsURL;
  std::string aSAdmobBannerID, aSAdmobInterstitialID, aSAdmobHouseInterstitialID, aSAdmobRewardedID;
  std::string aSOrvoAdsID, aSNativeAdvancedID;
  std::string asMobVistaAppID, asMobVistaApiKey, asMobVistaInterstitialID, asMobVistaRewardedID;

  InterstitalState DoneWithAds = InterstitalState::Unknown;  // last AdMob interstitial event

  // ---- Active configuration, picked by initialize ----
  std::string MobVistaAppID, MobVistaApiKey, MobVistaInterstitialID, MobVistaRewardedID;
  std::string moreFunURL, rateUsURL;
  std::string admobBannerID, admobInterstitialID, admobHouseInterstitialID, admobRewardedID;
  std::string orvoAdsID;
  // Once-only guards of the AdMob preparations.
  bool initAdmobBanner = false, initAdmobInterstitial = false, initAdmobHouseInterstitial = false,
       initAdmobRewarded = false;
  // Once-only guards of the MobVista registrations: however many slots name a unit.
  bool initMobvistaInterstitial = false, initMobvistaRewarded = false;

  Template PelmoCrossPromo;    // the cross-promotion panel to create
  Ref<CrossPromo> crossPromo;  // the created panel; empty until initialize
  std::unique_ptr<AdMob> adMob = std::make_unique<AdMob>();
  std::unique_ptr<MobvistaPelmo> mobvista = std::make_unique<MobvistaPelmo>();
  AllGamesData Gameslist;                    // the last parsed remote file
  AdNetwork currNetwork = AdNetwork::EMPTY;  // slot of the step in progress

  // ---- Native-ad hand-over ----
  AppInstallThings appInstallAdStorage;
  ContentAdThings contentAdStorage;
  std::shared_ptr<admob::NativeAppInstallAd> nativeappinstalltemp;
  std::shared_ptr<admob::NativeContentAd> nativecontentadtemp;
  bool NativeAppInstallAdReady = false;
  bool NativeContentAdReady = false;

  PelmoSdk();
  ~PelmoSdk() override;

  // ---- Facade and configuration ----
  void initialize();
  std::string MoreFunURL() const;
  std::string RateUsURL() const;
  void ShowBanner();
  void HideBanner();
  void initializeAdmobBanner();
  void LogScreen(const std::string& title);
  // gender: 0 male, 1 female, 2 not given; the birth year is this local year - age.
  void SetGenderAge(int gender, int age);
  bool showPelmoInterstitial();
  void RequestMobVistaInterstitial();
  void RequestMobVistaRewarded();

  // ---- Ad sequences ----
  void ShowSequence(int sequenceId);
  bool showAdNetwork(AdNetwork network);
  void ShowFailover(AdNetwork current, AdNetwork failOver, AdNetwork failOver2);
  void initAdNetwork(AdNetwork network);
  Routine FecthJsonForNewAdsequence();
  bool ShowAdmobInterstitial();
  bool ShowAdmobHouseInterstitial();
  bool ShowAdmobRewardedVideo();
  bool ShowMobVistaInterstitial();
  bool ShowMobVistaRewarded();
  void DelayedAdmobInterstitialReload();
  void DelayedAdmobHouseInterstitialReload();
  void DelayedMobvistaInterStitailRequest();
  void DelayMobvistaRewardedRequest();
  void initializeAdmobInterstitial();
  void initializeAdmobHouseInterstitial();
  void initializeAdmobRewardedVideo();

  // ---- Native ads ----
  void RequestNativeAdvanced();
  void RequestNativeAdvancedDelayed();
  void GetAppInstallData();
  void GetContentAdData();

  // ---- Engine video ads ----
  void initializeOrvoAds();
  bool ShowOrvoAd();
  bool ShowOrvoRewardedAd();
  void HandleShowResult(int result);  // failed 0, skipped 1, finished 2
  bool isOrvoRewardedAvailable() const;

  // The start-up request of the remote sequence file; none before it starts or when
  // JsonAddress is empty. Done once the request has ended (the routine then applies it
  // on its next resume).
  const Download* startUpFetch() const { return fetch_.get(); }

  static void Reflect(TypeBuilder<PelmoSdk>& t);

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Fills fields from the "PelmoSdk.<field>" configuration keys.
  void ApplyConfiguration();
  void CreateCrossPromo();
  // A body that is the file format replaces the sequences when it lists this game.
  void ApplyRemoteFile(std::string_view body);

  // The facade's way of showing slots, for the sequence rules.
  class Shower : public SlotShower {
   public:
    explicit Shower(PelmoSdk& sdk) : sdk_(sdk) {}
    void SlotChosen(AdNetwork network) override { sdk_.currNetwork = network; }
    bool ShowSlot(AdNetwork network) override { return sdk_.showAdNetwork(network); }

   private:
    PelmoSdk& sdk_;
  };
  Shower shower_{*this};
  std::shared_ptr<Download> fetch_;
  // Our subscriptions to adMob's Shown, Failed, Loaded and Closed notifications.
  int interstitialHandlers_[4] = {0, 0, 0, 0};
};

}  // namespace ws

WORKSITE_ENUM(ws::AndroidStore, Google = 0, Amazon = 1)
WORKSITE_ENUM(ws::BannerSize, Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3,
              SmartBanner = 4)
WORKSITE_ENUM(ws::InterstitalState, Unknown = 0, Loaded = 1, NotLoaded = 2, Shown = 3, Closed = 4)
WORKSITE_ENUM(ws::admob::AdPosition, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight,
              Center)
