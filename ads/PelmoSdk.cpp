#include "ads/PelmoSdk.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace ws {

void PelmoSdk::Awake() {
  if (Instance && Instance.get() != this) {
    Destroy(&gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(&gameObject());
}

void PelmoSdk::ShowSequence(int index) { Log::Info("PelmoSdk: ShowSequence " + std::to_string(index)); }
void PelmoSdk::ShowBanner() { Log::Info("PelmoSdk: ShowBanner"); }
void PelmoSdk::HideBanner() { Log::Info("PelmoSdk: HideBanner"); }

std::string PelmoSdk::MoreFunURL() const {
  return Settings::GetString("ads.moreGamesUrl",
                             "https://play.google.com/store/apps/developer?id=Pelmo+Games");
}

std::string PelmoSdk::RateUsURL() const {
  return "market://details?id=" + Application::bundleIdentifier();
}

void PelmoSdk::Reflect(TypeBuilder<PelmoSdk>& t) {
  t.Op("ShowSequence", &PelmoSdk::ShowSequence);
  t.Op("ShowBanner", &PelmoSdk::ShowBanner);
  t.Op("HideBanner", &PelmoSdk::HideBanner);
}

WORKSITE_COMPONENT(PelmoSdk)

}  // namespace ws
