/*
 * Runs MobVista interstitials and rewarded videos for one unit of each kind, as a component whose
 * operations are registered by name. Construction fills the units from configuration, Start
 * configures the library, and the operations then hand the stored units to it, in the order
 * initialise, request, show. Handles of the failure handlers are collected so that destruction can
 * release them.
 */
#include "ads/MobvistaPelmoOld.h"

#include "ads/ComponentConfig.h"
#include "platform/adlib/MobVistaLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace ws {

using mobvista::MobVistaLibrary;

MobvistaPelmoOld::MobvistaPelmoOld() {
  ApplyComponentConfiguration(TypeRegistry::Of<MobvistaPelmoOld>(), this);
}

void MobvistaPelmoOld::Start() {
  MobVistaLibrary::Get().Configure(Settings::GetString("mobvista.builtin.appId"),
                                   Settings::GetString("mobvista.builtin.apiKey"));
  Log::Info("config mobvista");
}

void MobvistaPelmoOld::OnDestroy() {
  // Without an earlier initRewardedVideo call the vector is empty and nothing is released.
  for (int handle : rewardedFailedHandlers_)
    mobvista::Events().RewardedVideoFailed.Unsubscribe(handle);
}

void MobvistaPelmoOld::initializeInterstitial() {
  MobVistaLibrary::Get().LoadInterstitialUnits({{adUnit, mobvista::AdCategory::All}});
  Log::Info("Initializing mobvista");
}

void MobvistaPelmoOld::requestInterstitial() {
  MobVistaLibrary::Get().RequestInterstitial(adUnit);
  Log::Info("Requesting mobvista");
}

void MobvistaPelmoOld::showInterstitial() {
  MobVistaLibrary::Get().ShowInterstitial(adUnit);
  Log::Info("Displaying mobvista");
}

void MobvistaPelmoOld::initRewardedVideo() {
  MobVistaLibrary::Get().LoadRewardedVideoUnits({rewAdUnit});
  // Three calls leave three handles here, and OnDestroy releases all three. The handler captures
  // nothing, so it does not depend on this object's lifetime.
  rewardedFailedHandlers_.push_back(mobvista::Events().RewardedVideoFailed.Subscribe(
      [](const std::string& message) { Log::Info(message); }));
}

void MobvistaPelmoOld::requestRewardedVideo() {
  MobVistaLibrary::Get().RequestRewardedVideo(rewAdUnit);
}

void MobvistaPelmoOld::showRewardedVideo() {
  MobVistaLibrary& library = MobVistaLibrary::Get();
  // A video that is not ready is passed over without a log line or a new request.
  if (library.IsVideoReadyToPlay(rewAdUnit)) library.ShowRewardedVideo(rewAdUnit, "1", "1");
}

void MobvistaPelmoOld::clearCacheRewardedVideo() {
  MobVistaLibrary::Get().CleanAllVideoFileCache(rewAdUnit);
}

void MobvistaPelmoOld::Reflect(TypeBuilder<MobvistaPelmoOld>& t) {
  // The field name is also part of the configuration key, as in MobvistaPelmoOld.adUnit, so
  // renaming the string changes the key.
  t.Field("adUnit", &MobvistaPelmoOld::adUnit);
  t.Field("rewAdUnit", &MobvistaPelmoOld::rewAdUnit);
  t.Op("initializeInterstitial", &MobvistaPelmoOld::initializeInterstitial);
  t.Op("requestInterstitial", &MobvistaPelmoOld::requestInterstitial);
  t.Op("showInterstitial", &MobvistaPelmoOld::showInterstitial);
  t.Op("initRewardedVideo", &MobvistaPelmoOld::initRewardedVideo);
  t.Op("requestRewardedVideo", &MobvistaPelmoOld::requestRewardedVideo);
  t.Op("showRewardedVideo", &MobvistaPelmoOld::showRewardedVideo);
  t.Op("clearCacheRewardedVideo", &MobvistaPelmoOld::clearCacheRewardedVideo);
}

WORKSITE_COMPONENT(MobvistaPelmoOld)

}  // namespace ws
