// The MobVista client library as the game sees it: configuration, interstitial and
// rewarded-video units by id, and one event hub (mobvista::Events()) shared by every
// backend, which raises what happens to them.
//
// Events arrive on the main thread, from the frame loop, never inside the call that
// caused them. The backend sits in a ServiceSlot (platform/core/ServiceSlot.h): the
// executable installs the sandbox (sandbox/SandboxBackends.h), unit tests the fake
// (tests/fakes/adlib/FakeMobVista.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace ws::mobvista {

// Ad category of an interstitial unit; the game uses All (0).
enum class AdCategory { All = 0, Game = 1, App = 2 };

struct InterstitialInfo {
  std::string adUnitId;
  AdCategory adCategory = AdCategory::All;
};

// What a closed rewarded video reports: whether the reward was earned (converted)
// and what it is.
struct RewardData {
  std::string rewardName;
  double rewardAmount = 0;
  bool converted = false;
};
// The text form of reward data in log lines: "<name> x<amount>", e.g. "coins x5" or
// "gems x2.5" (the amount in the shortest form that reads back the same).
std::string ToString(const RewardData& reward);

struct EventHub {
  CallbackList<> InterstitialLoaded;
  CallbackList<const std::string& /*message*/> InterstitialFailed;
  CallbackList<> InterstitialShown;
  CallbackList<const std::string& /*unit id*/> InterstitialShownFailed;
  CallbackList<> InterstitialClicked;
  CallbackList<> InterstitialDismissed;
  CallbackList<const std::string& /*unit id*/> RewardedVideoLoaded;
  CallbackList<const std::string& /*message*/> RewardedVideoFailed;
  CallbackList<> RewardedVideoShown;
  CallbackList<const std::string& /*unit id*/> RewardedVideoShownFailed;
  CallbackList<const std::string& /*unit id*/> RewardedVideoClicked;
  CallbackList<const RewardData&> RewardedVideoClosed;

  // Drops every handler (Engine::Reset does, as the handlers' owners are gone).
  void Clear();
};

// The one event hub.
EventHub& Events();

class MobVistaLibrary {
 public:
  virtual ~MobVistaLibrary() = default;

  virtual void Configure(std::string_view appId, std::string_view apiKey) = 0;

  virtual void LoadInterstitialUnits(const std::vector<InterstitialInfo>& units) = 0;
  virtual void RequestInterstitial(std::string_view adUnitId) = 0;
  virtual void ShowInterstitial(std::string_view adUnitId) = 0;

  virtual void LoadRewardedVideoUnits(const std::vector<std::string>& adUnitIds) = 0;
  virtual void RequestRewardedVideo(std::string_view adUnitId) = 0;
  virtual bool IsVideoReadyToPlay(std::string_view adUnitId) const = 0;
  virtual void ShowRewardedVideo(std::string_view adUnitId, std::string_view rewardId,
                                 std::string_view userId) = 0;
  // Deletes the unit's downloaded videos; the unit must be requested again.
  virtual void CleanAllVideoFileCache(std::string_view adUnitId) = 0;

  static constexpr const char* kServiceName = "MobVistaLibrary";
  // The backend in ServiceSlot<MobVistaLibrary>. With none installed, the error is
  // logged and a backend that does nothing answers: no video is ever ready and no
  // event is raised.
  static MobVistaLibrary& Get();
};

}  // namespace ws::mobvista
