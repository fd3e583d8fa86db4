/*
 * Drives the MobVista library for interstitial and rewarded-video units and follows its events
 * through subscriptions to a shared hub. Configuration attaches the handlers first; units are then
 * registered, requested and shown, while the handlers switch the loaded flags as events arrive.
 * Unit names pass through a helper that swaps in the development unit in a development build. A
 * request remembers its unit, which the reload and cache-clearing calls use later. The destructor
 * releases the subscriptions, since several handlers hold a pointer to this object.
 */
#include "ads/MobvistaPelmo.h"

#include "platform/adlib/MobVistaLibrary.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace ws {

using mobvista::Events;
using mobvista::MobVistaLibrary;

// The four development getters read Settings on every call and keep no copy here.
std::string MobvistaPelmo::DevelopmentAppId() {
  return Settings::GetString("mobvista.development.appId");
}
std::string MobvistaPelmo::DevelopmentApiKey() {
  return Settings::GetString("mobvista.development.apiKey");
}
std::string MobvistaPelmo::DevelopmentInterstitialUnit() {
  return Settings::GetString("mobvista.development.interstitialUnit");
}
std::string MobvistaPelmo::DevelopmentRewardedUnit() {
  return Settings::GetString("mobvista.development.rewardedUnit");
}

// Applying this twice gives the same unit: a development build ignores the argument and other
// builds return it unchanged. The reload calls depend on that, because they pass in a unit that
// was already mapped.
std::string MobvistaPelmo::InterstitialUnit(const std::string& given) {
  return Application::isDevelopmentBuild() ? DevelopmentInterstitialUnit() : given;
}
std::string MobvistaPelmo::RewardedUnit(const std::string& given) {
  return Application::isDevelopmentBuild() ? DevelopmentRewardedUnit() : given;
}

MobvistaPelmo::~MobvistaPelmo() {
  // The closures refer to the hub's lists, so the hub must still exist when this object is
  // destroyed.
  for (auto& detach : detach_) detach();
}

void MobvistaPelmo::mvLog(std::string_view log) {
  Log::Info("Mobvsita: " + std::string(log) + "\n------------------------------");
}

namespace {
// Subscribes fn and returns a closure that undoes it. The closure hides the list's type, so lists
// with different handler signatures fit in the one detach_ vector.
template <class List, class Fn>
std::function<void()> Attach(List& list, Fn fn) {
  int handle = list.Subscribe(std::move(fn));
  return [&list, handle] { list.Unsubscribe(handle); };
}
}  // namespace

void MobvistaPelmo::AttachHandlers() {
  auto& hub = Events();
  detach_.push_back(Attach(hub.InterstitialLoaded, [this] {
    MobvistaInterstitialLoaded = true;
    mvLog("onInterstitialLoadedEvent");
  }));
  detach_.push_back(Attach(hub.InterstitialFailed, [](const std::string& message) {
    mvLog("onInterstitialFailedEvent: " + message);
  }));
  detach_.push_back(Attach(hub.InterstitialShown, [] { mvLog("onInterstitialShownEvent"); }));
  detach_.push_back(Attach(hub.InterstitialShownFailed, [](const std::string& unit) {
    mvLog("onInterstitialShownFailedEvent: " + unit);
  }));
  detach_.push_back(Attach(hub.InterstitialClicked, [] { mvLog("onInterstitialClickedEvent"); }));
  detach_.push_back(Attach(hub.InterstitialDismissed, [this] {
    // Cleared on dismissal, not when shown, so the flag stays true while the ad is on screen.
    MobvistaInterstitialLoaded = false;
    mvLog("onInterstitialDismissedEvent");
  }));
  detach_.push_back(Attach(hub.RewardedVideoLoaded, [this](const std::string& unit) {
    MobvistaRewardedLoaded = true;
    mvLog("onRewardedVideoLoadedEvent: " + unit);
  }));
  detach_.push_back(Attach(hub.RewardedVideoFailed, [](const std::string& message) {
    mvLog("onRewardedVideoFailedEvent: " + message);
  }));
  detach_.push_back(Attach(hub.RewardedVideoShownFailed, [](const std::string& unit) {
    mvLog("onRewardedVideoShownFailedEvent: " + unit);
  }));
  detach_.push_back(Attach(hub.RewardedVideoShown, [] { mvLog("onRewardedVideoShownEvent"); }));
  detach_.push_back(Attach(hub.RewardedVideoClicked, [](const std::string& text) {
    mvLog("onRewardedVideoClickedEvent: " + text);
  }));
  // A converted reward is only logged; the game grants nothing.
  detach_.push_back(Attach(hub.RewardedVideoClosed, [this](const mobvista::RewardData& reward) {
    MobvistaRewardedLoaded = false;
    // The cache cleared is that of RewardUnitID, the last unit requested, whichever unit has just
    // closed.
    clearCacheRewardedVideo();
    mvLog(reward.converted ? "onRewardedVideoClosedEvent: " + mobvista::ToString(reward)
                           : std::string("onRewardedVideoClosedEvent: No Reward"));
  }));
}

void MobvistaPelmo::initMobvistaConfig(const std::string& appid, const std::string& apikey) {
  // Attached ahead of Configure so that events raised during configuration already reach the
  // handlers.
  AttachHandlers();
  const bool dev = Application::isDevelopmentBuild();
  const std::string appId = dev ? DevelopmentAppId() : appid;
  MobVistaLibrary::Get().Configure(appId, dev ? DevelopmentApiKey() : apikey);
  Log::Info("Mobvista Configured + Appid " + appId);
  MobvistaConfigured = true;
}

// Registers the unit without requesting an ad and without changing InterstitialID.
void MobvistaPelmo::initializeMobVistaInterstitial(const std::string& MobVistainterstitialUnitID) {
  MobVistaLibrary::Get().LoadInterstitialUnits(
      {{InterstitialUnit(MobVistainterstitialUnitID), mobvista::AdCategory::All}});
  Log::Info("Initializing mobvista");
}

void MobvistaPelmo::requestMobVistaInterstitial(const std::string& MobVistainterstitialUnitID) {
  // The mapped unit is built as a separate string before the assignment, so
  // ReloadMobVistaInterstitial can pass InterstitialID itself as the argument.
  InterstitialID = InterstitialUnit(MobVistainterstitialUnitID);
  MobVistaLibrary::Get().RequestInterstitial(InterstitialID);
  Log::Info("Requesting mobvista Interstitail  ID is : " + InterstitialID);
}

void MobvistaPelmo::showInterstitial(const std::string& MobVistainterstitialUnitID) {
  // No readiness test is made here; a caller that needs one can read MobvistaInterstitialLoaded
  // beforehand.
  MobVistaLibrary::Get().ShowInterstitial(InterstitialUnit(MobVistainterstitialUnitID));
  Log::Info("Displaying mobvista");
}

void MobvistaPelmo::ReloadMobVistaInterstitial() { requestMobVistaInterstitial(InterstitialID); }

void MobvistaPelmo::initializeMobVistaRewarded(const std::string& MobVistaRewardedID) {
  MobVistaLibrary::Get().LoadRewardedVideoUnits({RewardedUnit(MobVistaRewardedID)});
}

void MobvistaPelmo::requestMobVistaRewarded(const std::string& MobVistaRewardedID) {
  RewardUnitID = RewardedUnit(MobVistaRewardedID);
  MobVistaLibrary::Get().RequestRewardedVideo(RewardUnitID);
  Log::Info("Requesting MobvistaReward ID : " + RewardUnitID);
}

void MobvistaPelmo::ShowMobVistaRewarded(const std::string& MobVistaRewardedID) {
  // Mapped once so that the readiness test and the show call name the same unit; a video that is
  // not ready is skipped without a log line.
  const std::string unit = RewardedUnit(MobVistaRewardedID);
  MobVistaLibrary& library = MobVistaLibrary::Get();
  if (library.IsVideoReadyToPlay(unit)) library.ShowRewardedVideo(unit, "1", "1");
}

void MobvistaPelmo::ReloadMobVistaRewarded() { requestMobVistaRewarded(RewardUnitID); }

void MobvistaPelmo::clearCacheRewardedVideo() {
  MobVistaLibrary::Get().CleanAllVideoFileCache(RewardUnitID);
}

}  // namespace ws
