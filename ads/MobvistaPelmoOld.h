// The older, self-contained MobVista component: it configures the library at its
// start-up with its own built-in app id and api key (configuration keys
// mobvista.builtin.appId / apiKey) and works on its own units. No game code calls
// it; a scene binds its operations to controls. No development-build substitution,
// no loaded flags; its one handler logs a rewarded load failure's message as it is.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace ws {

class MobvistaPelmoOld : public Component {
 public:
  std::string adUnit;     // interstitial unit (5-digit number, from configuration)
  std::string rewAdUnit;  // rewarded-video unit (5-digit number, from configuration)

  MobvistaPelmoOld();

  void initializeInterstitial();
  void requestInterstitial();
  void showInterstitial();
  void initRewardedVideo();
  void requestRewardedVideo();
  void showRewardedVideo();
  void clearCacheRewardedVideo();

  static void Reflect(TypeBuilder<MobvistaPelmoOld>& t);

 private:
  void Start() override;
  void OnDestroy() override;

  std::vector<int> rewardedFailedHandlers_;  // one per initRewardedVideo
};

}  // namespace ws
