// PelmoSdk: the engine's video-ad service, slots OrvoVideo (placement "video") and
// OrvoRewardedVideo (placement "rewardedVideo"). The service loads and refreshes its
// ads by itself, so there is no request or reload step here.
#include "ads/PelmoSdk.h"
#include "platform/adlib/VideoAdService.h"
#include "platform/core/Log.h"

namespace ws {

using videoads::ShowResult;
using videoads::VideoAdService;

namespace {
constexpr const char* kVideoPlacement = "video";
constexpr const char* kRewardedPlacement = "rewardedVideo";
}  // namespace

// Called for every engine-video slot in the sequences; only the first call acts.
void PelmoSdk::initializeOrvoAds() {
  VideoAdService& service = VideoAdService::Get();
  if (service.isSupported() && !service.isInitialized()) service.Initialize(orvoAdsID);
}

bool PelmoSdk::ShowOrvoAd() {
  VideoAdService& service = VideoAdService::Get();
  bool shown = false;
  if (service.IsReady(kVideoPlacement)) {
    service.Show(kVideoPlacement);
    shown = true;
  }
  Log::Info("Orvo ID: " + orvoAdsID);
  return shown;
}

bool PelmoSdk::ShowOrvoRewardedAd() {
  VideoAdService& service = VideoAdService::Get();
  bool shown = false;
  if (service.IsReady(kRewardedPlacement)) {
    Ref<PelmoSdk> self(this);
    service.Show(kRewardedPlacement, [self](ShowResult result) {
      if (self) self->HandleShowResult(static_cast<int>(result));
    });
    shown = true;
  }
  Log::Info("Orvo ID: " + orvoAdsID);
  return shown;
}

// Nothing is granted for a finished video; the result is only logged.
void PelmoSdk::HandleShowResult(int result) {
  switch (static_cast<ShowResult>(result)) {
    case ShowResult::Finished:
      Log::Info("The ad was successfully shown.");
      break;
    case ShowResult::Skipped:
      Log::Info("The ad was skipped before reaching the end.");
      break;
    case ShowResult::Failed:
      Log::Error("The ad failed to be shown.");
      break;
  }
}

bool PelmoSdk::isOrvoRewardedAvailable() const {
  return VideoAdService::Get().IsReady(kRewardedPlacement);
}

}  // namespace ws
