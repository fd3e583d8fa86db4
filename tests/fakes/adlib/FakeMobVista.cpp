/*
 * Keeps a text log of ad calls in place of a real MobVista library. Replace installs the fake in
 * the service slot, each command then appends one line to calls, and the readiness query answers
 * from the set that the test filled. A show is recorded whether or not its unit is in that set.
 */
#include "tests/fakes/adlib/FakeMobVista.h"

#include <memory>

#include "platform/core/ServiceSlot.h"

namespace ws {

using namespace mobvista;

namespace {
// Each argument brings its own leading space, so an empty one still leaves a mark: a blank last
// argument makes the line end in a space.
std::string Line(std::string_view op, std::initializer_list<std::string_view> args) {
  std::string line(op);
  for (std::string_view a : args) (line += ' ') += a;
  return line;
}
}  // namespace

FakeMobVista& FakeMobVista::Replace() {
  auto fake = std::make_unique<FakeMobVista>();
  // Taken before the move, because fake gives up the object there. The reference is good only
  // while this fake stays installed.
  FakeMobVista& installed = *fake;
  ServiceSlot<mobvista::MobVistaLibrary>::Replace(std::move(fake));
  return installed;
}

void FakeMobVista::Configure(std::string_view appId, std::string_view apiKey) {
  calls.push_back(Line("Configure", {appId, apiKey}));
}

void FakeMobVista::LoadInterstitialUnits(const std::vector<InterstitialInfo>& units) {
  std::string line = "LoadInterstitialUnits";
  for (const auto& u : units)
    line += " " + u.adUnitId + ":" + std::to_string(static_cast<int>(u.adCategory));
  calls.push_back(line);
}

void FakeMobVista::RequestInterstitial(std::string_view adUnitId) {
  calls.push_back(Line("RequestInterstitial", {adUnitId}));
}

void FakeMobVista::ShowInterstitial(std::string_view adUnitId) {
  calls.push_back(Line("ShowInterstitial", {adUnitId}));
}

void FakeMobVista::LoadRewardedVideoUnits(const std::vector<std::string>& adUnitIds) {
  std::string line = "LoadRewardedVideoUnits";
  for (const auto& id : adUnitIds) line += " " + id;
  calls.push_back(line);
}

void FakeMobVista::RequestRewardedVideo(std::string_view adUnitId) {
  calls.push_back(Line("RequestRewardedVideo", {adUnitId}));
}

bool FakeMobVista::IsVideoReadyToPlay(std::string_view adUnitId) const {
  return readyUnits.contains(adUnitId);
}

void FakeMobVista::ShowRewardedVideo(std::string_view adUnitId, std::string_view rewardId,
                                     std::string_view userId) {
  calls.push_back(Line("ShowRewardedVideo", {adUnitId, rewardId, userId}));
}

void FakeMobVista::CleanAllVideoFileCache(std::string_view adUnitId) {
  calls.push_back(Line("CleanAllVideoFileCache", {adUnitId}));
}

}  // namespace ws
