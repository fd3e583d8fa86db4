// Scriptable MobVista backend for unit tests: it records every call as a line of text
// and raises nothing by itself. Tests raise the library's events when they choose by
// calling the hub, mobvista::Events().InterstitialLoaded() and so on, and decide which
// units are ready to play (readyUnits).
//
//   FakeMobVista& mv = FakeMobVista::Replace();
//   client.requestMobVistaInterstitial("12345");
//   EXPECT_EQ(mv.calls.back(), "RequestInterstitial 12345");
//   mobvista::Events().InterstitialLoaded();
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/adlib/MobVistaLibrary.h"

namespace ws {

class FakeMobVista : public mobvista::MobVistaLibrary {
 public:
  // Puts a new fake in the MobVista service slot, in place of what is there, and returns it.
  static FakeMobVista& Replace();

  // One line per call: the operation's name and its arguments separated by spaces;
  // an interstitial unit list reads "LoadInterstitialUnits 12345:0 67890:0" (unit and
  // category). IsVideoReadyToPlay is a question and is not recorded.
  std::vector<std::string> calls;
  std::set<std::string, std::less<>> readyUnits;  // what IsVideoReadyToPlay answers

  void Configure(std::string_view appId, std::string_view apiKey) override;
  void LoadInterstitialUnits(const std::vector<mobvista::InterstitialInfo>& units) override;
  void RequestInterstitial(std::string_view adUnitId) override;
  void ShowInterstitial(std::string_view adUnitId) override;
  void LoadRewardedVideoUnits(const std::vector<std::string>& adUnitIds) override;
  void RequestRewardedVideo(std::string_view adUnitId) override;
  bool IsVideoReadyToPlay(std::string_view adUnitId) const override;
  void ShowRewardedVideo(std::string_view adUnitId, std::string_view rewardId,
                         std::string_view userId) override;
  void CleanAllVideoFileCache(std::string_view adUnitId) override;
};

}  // namespace ws
