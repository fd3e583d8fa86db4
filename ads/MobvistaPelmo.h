// The game's client of the MobVista service: configures the library, registers,
// requests and shows interstitial and rewarded-video units, and keeps two loaded
// flags that the facade's sequence machinery reads to decide whether a MobVista slot
// can show. The facade decides when each step happens.
//
// In a development build the client uses the development settings (configuration
// keys mobvista.development.appId / apiKey / interstitialUnit / rewardedUnit) instead
// of the app id, api key and units it is given. Every handler logs through mvLog:
// "Mobvsita: " + text + a line of 30 dashes. The api key is never logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

class MobvistaPelmo {
 public:
  bool MobvistaConfigured = false;          // initMobvistaConfig ran
  bool MobvistaInterstitialLoaded = false;  // loaded and not yet dismissed
  bool MobvistaRewardedLoaded = false;      // loaded and not yet closed
  std::string InterstitialID;               // unit of the last interstitial request
  std::string RewardUnitID;                 // unit of the last rewarded request

  MobvistaPelmo() = default;
  ~MobvistaPelmo();
  MobvistaPelmo(const MobvistaPelmo&) = delete;
  MobvistaPelmo& operator=(const MobvistaPelmo&) = delete;

  // Attaches the twelve handlers (again on every call), configures the library.
  void initMobvistaConfig(const std::string& appid, const std::string& apikey);
  void initializeMobVistaInterstitial(const std::string& MobVistainterstitialUnitID);
  void requestMobVistaInterstitial(const std::string& MobVistainterstitialUnitID);
  void showInterstitial(const std::string& MobVistainterstitialUnitID);
  void ReloadMobVistaInterstitial();
  void initializeMobVistaRewarded(const std::string& MobVistaRewardedID);
  void requestMobVistaRewarded(const std::string& MobVistaRewardedID);
  // Shows only when the library reports the unit's video ready to play.
  void ShowMobVistaRewarded(const std::string& MobVistaRewardedID);
  void ReloadMobVistaRewarded();
  void clearCacheRewardedVideo();
  static void mvLog(std::string_view log);

  // The development settings a development build uses.
  static std::string DevelopmentAppId();
  static std::string DevelopmentApiKey();
  static std::string DevelopmentInterstitialUnit();
  static std::string DevelopmentRewardedUnit();

 private:
  std::vector<std::function<void()>> detach_;  // unsubscribes the hub handlers

  void AttachHandlers();
  static std::string InterstitialUnit(const std::string& given);
  static std::string RewardedUnit(const std::string& given);
};

}  // namespace ws
