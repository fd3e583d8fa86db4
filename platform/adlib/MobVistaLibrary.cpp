#include "platform/adlib/MobVistaLibrary.h"

#include "platform/core/Engine.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/TextForms.h"

namespace ws::mobvista {

std::string ToString(const RewardData& reward) {
  return reward.rewardName + " x" + FormatDouble(reward.rewardAmount);
}

void EventHub::Clear() { *this = EventHub{}; }

namespace {
// The handlers belong to objects of the world; Engine::Reset destroys them, so the hub
// empties itself on every reset.
struct ClearedOnReset {
  EventHub hub;
  ClearedOnReset() {
    Engine::AddResetHook([this] { hub.Clear(); });
  }
};
}  // namespace

EventHub& Events() {
  static ClearedOnReset events;
  return events.hub;
}

namespace {
// What answers when no backend is installed: nothing loads and nothing is raised.
class NoMobVista : public MobVistaLibrary {
 public:
  void Configure(std::string_view, std::string_view) override {}
  void LoadInterstitialUnits(const std::vector<InterstitialInfo>&) override {}
  void RequestInterstitial(std::string_view) override {}
  void ShowInterstitial(std::string_view) override {}
  void LoadRewardedVideoUnits(const std::vector<std::string>&) override {}
  void RequestRewardedVideo(std::string_view) override {}
  bool IsVideoReadyToPlay(std::string_view) const override { return false; }
  void ShowRewardedVideo(std::string_view, std::string_view, std::string_view) override {}
  void CleanAllVideoFileCache(std::string_view) override {}
};
}  // namespace

MobVistaLibrary& MobVistaLibrary::Get() {
  static NoMobVista none;
  return ServiceSlot<MobVistaLibrary>::GetOr(none);
}

}  // namespace ws::mobvista
