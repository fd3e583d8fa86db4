// PelmoSdk: ad sequences, the per-network show operations with their delayed reloads,
// slot preparation, and the start-up fetch of the remote sequence file.
//
// Every delay is a timed call on the facade in scaled game time: a reload scheduled
// from a paused or end screen (time scale 0) runs only after play has gone on for 5 s.
#include "ads/PelmoSdk.h"
#include "platform/adlib/MobVistaLibrary.h"
#include "platform/core/Application.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"
#include "platform/net/Download.h"
#include "promo/CrossPromo.h"

namespace ws {

namespace {
constexpr float kReloadDelaySeconds = 5;  // game time after a show attempt or a registration
}

void PelmoSdk::ShowSequence(int sequenceId) {
  if (sequenceId < 0 || sequenceId > static_cast<int>(adSequences.size()) - 1) return;
  PlaySequenceRequest(adSequences[sequenceId], shower_);
}

bool PelmoSdk::showAdNetwork(AdNetwork network) {
  switch (network) {
    case AdNetwork::ADMOBINTERSTITIAL:
      return ShowAdmobInterstitial();
    case AdNetwork::ADMOBHOUSEINTERSTITIAL:
      return ShowAdmobHouseInterstitial();
    case AdNetwork::PELMOINTERSTITIAL:
      // Until initialize has made the panel there is nothing to show; the slot still
      // counts as shown, as it does whatever the panel does.
      if (crossPromo) crossPromo->showPelmoAds();
      return true;
    case AdNetwork::ADMOBREWARDEDVIDEO:
      return ShowAdmobRewardedVideo();
    case AdNetwork::OrvoVideo:
      return ShowOrvoAd();
    case AdNetwork::OrvoRewardedVideo:
      return ShowOrvoRewardedAd();
    case AdNetwork::MobvistaINTERSTITIAL:
      Log::Info("Looking for MObvista inter");
      return ShowMobVistaInterstitial();
    case AdNetwork::MobvistaRewarded:
      Log::Info("Looking for MObvista reward");
      return ShowMobVistaRewarded();
    case AdNetwork::EMPTY:
    default:
      return true;
  }
}

void PelmoSdk::ShowFailover(AdNetwork current, AdNetwork failOver, AdNetwork failOver2) {
  PlayFailover(current, failOver, failOver2, shower_);
}

// ---------------------------------------------------------------- show and reload

bool PelmoSdk::ShowAdmobInterstitial() {
  const bool shown = adMob->ShowInterstitial();
  Invoke("DelayedAdmobInterstitialReload", kReloadDelaySeconds);
  return shown;
}

// A reload that comes before initialize has picked the unit has nothing to ask for
// (initialize makes the first request itself).
void PelmoSdk::DelayedAdmobInterstitialReload() {
  if (!initialized) return;
  adMob->RequestInterstitial(admobInterstitialID);
}

bool PelmoSdk::ShowAdmobHouseInterstitial() {
  const bool shown = adMob->ShowHouseInterstitial();
  Invoke("DelayedAdmobHouseInterstitialReload", kReloadDelaySeconds);
  return shown;
}

void PelmoSdk::DelayedAdmobHouseInterstitialReload() {
  if (!initialized) return;
  adMob->RequestHouseInterstitial(admobHouseInterstitialID);
}

bool PelmoSdk::ShowAdmobRewardedVideo() {
  bool shown = false;
  if (adMob->rewardBasedVideo && adMob->rewardBasedVideo->IsLoaded()) {
    adMob->rewardBasedVideo->Show();
    shown = true;
  }
  adMob->RequestRewardBasedVideo(admobRewardedID);
  return shown;
}

bool PelmoSdk::ShowMobVistaInterstitial() {
  if (!mobvista->MobvistaInterstitialLoaded) return false;
  mobvista->showInterstitial(MobVistaInterstitialID);
  Invoke("DelayedMobvistaInterStitailRequest", kReloadDelaySeconds);
  return true;
}

void PelmoSdk::DelayedMobvistaInterStitailRequest() {
  mobvista->requestMobVistaInterstitial(MobVistaInterstitialID);
  Log::Info("Mobvista Reqeusted");
}

// Counts as shown on the loaded flag alone; the client shows only a video the network
// reports ready.
bool PelmoSdk::ShowMobVistaRewarded() {
  if (!mobvista->MobvistaRewardedLoaded) return false;
  mobvista->ShowMobVistaRewarded(MobVistaRewardedID);
  Invoke("DelayMobvistaRewardedRequest", kReloadDelaySeconds);
  return true;
}

void PelmoSdk::DelayMobvistaRewardedRequest() {
  mobvista->requestMobVistaRewarded(MobVistaRewardedID);
}

// ---------------------------------------------------------------- preparation

void PelmoSdk::initializeAdmobInterstitial() {
  if (initAdmobInterstitial) return;
  initAdmobInterstitial = true;
  adMob->RequestInterstitial(admobInterstitialID);
}

void PelmoSdk::initializeAdmobHouseInterstitial() {
  if (initAdmobHouseInterstitial) return;
  initAdmobHouseInterstitial = true;
  adMob->RequestHouseInterstitial(admobHouseInterstitialID);
}

void PelmoSdk::initializeAdmobRewardedVideo() {
  if (initAdmobRewarded) return;
  initAdmobRewarded = true;
  adMob->RequestRewardBasedVideo(admobRewardedID);
}

// Every preparation runs once per run, however many sequences and fail-overs name the
// slot: AdMob's requests, and MobVista's registration with its first request.
void PelmoSdk::initAdNetwork(AdNetwork network) {
  auto mobVistaSetUp = [this] {
    if (mobvista->MobvistaConfigured) return;
    if (MobVistaAppID.empty() || MobVistaApiKey.empty())
      Log::Info("Mobvista Essentials Missing");
    else
      mobvista->initMobvistaConfig(MobVistaAppID, MobVistaApiKey);
  };
  switch (network) {
    case AdNetwork::ADMOBINTERSTITIAL:
      initializeAdmobInterstitial();
      break;
    case AdNetwork::ADMOBHOUSEINTERSTITIAL:
      initializeAdmobHouseInterstitial();
      break;
    case AdNetwork::ADMOBREWARDEDVIDEO:
      initializeAdmobRewardedVideo();
      break;
    case AdNetwork::OrvoVideo:
    case AdNetwork::OrvoRewardedVideo:
      initializeOrvoAds();
      break;
    case AdNetwork::MobvistaINTERSTITIAL:
      mobVistaSetUp();
      if (MobVistaInterstitialID.empty()) {
        Log::Info("Mobvista ID missing");
        break;
      }
      if (initMobvistaInterstitial) break;
      initMobvistaInterstitial = true;
      mobvista->initializeMobVistaInterstitial(MobVistaInterstitialID);
      Invoke("DelayedMobvistaInterStitailRequest", kReloadDelaySeconds);
      break;
    case AdNetwork::MobvistaRewarded:
      mobVistaSetUp();
      if (MobVistaRewardedID.empty()) {
        Log::Info("Mobvista Rewarded Missing");
        break;
      }
      if (initMobvistaRewarded) break;
      initMobvistaRewarded = true;
      mobvista->initializeMobVistaRewarded(MobVistaRewardedID);
      Invoke("DelayMobvistaRewardedRequest", kReloadDelaySeconds);
      break;
    case AdNetwork::PELMOINTERSTITIAL:  // the panel loads itself
    case AdNetwork::EMPTY:
    default:
      break;
  }
}

// ---------------------------------------------------------------- start-up fetch

Routine PelmoSdk::FecthJsonForNewAdsequence() {
  if (JsonAddress.empty()) {
    initialize();
    co_await NextFrame{};
    co_return;
  }
  std::shared_ptr<Download> www = fetch_ = std::make_shared<Download>(JsonAddress);
  while (!www->isDone()) co_await NextFrame{};
  if (!www->error().empty()) {
    Log::Info("Error in Fetching Json :  " + www->error());
    initialize();
    co_return;
  }
  ApplyRemoteFile(www->text());
  initialize();
}

// The file applies only to a game it lists by its exact, case-sensitive identifier;
// otherwise, and for a body that is not the file format, the sequences stay.
void PelmoSdk::ApplyRemoteFile(std::string_view body) {
  AllGamesData parsed;
  std::string error;
  if (!JsonUtility::FromJson(body, parsed, error)) {
    Log::Warning("Ad sequence file " + JsonAddress + " not applied: " + error);
    return;
  }
  Gameslist = std::move(parsed);
  const std::string id = Application::bundleIdentifier();
  for (const std::string& listed : Gameslist.AllBundleIds) {
    if (listed != id) continue;
    adSequences = Gameslist.Adsequence;
    Log::Info("Ad Sequence override from + " + JsonAddress);
    // A misspelt key reads as no sequences at all: applied as the file says, but said.
    if (const JsonParseResult raw = ParseJson(body); raw.ok() && !raw.value.find("Adsequence"))
      Log::Warning("Ad sequence file " + JsonAddress +
                   " lists this game but has no \"Adsequence\" key: no ad sequences");
    return;
  }
}

}  // namespace ws
