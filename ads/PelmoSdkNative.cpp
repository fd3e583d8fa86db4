// PelmoSdk: the hand-over of native ads. The AdMob client only stores an arriving ad
// and raises a flag; the facade's per-frame update copies its pictures and texts into
// the hand-over record and raises its own ready flag for a presenter
// (AdmobNativeAdvancedLoader) to take.
#include "ads/PelmoSdk.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/TextForms.h"
#include "platform/core/Time.h"

namespace ws {

namespace {
constexpr float kNativeRetryDelaySeconds = 2;  // game time after a presenter is disabled

std::string SinceStartUp() { return FormatDouble(Time::unscaledTime()); }
}  // namespace

void PelmoSdk::Update() {
  if (adMob->appInstallAdLoaded) {
    adMob->appInstallAdLoaded = false;
    GetAppInstallData();
  }
  if (adMob->contentAdLoaded) {
    GetContentAdData();
    adMob->contentAdLoaded = false;
  }
}

// Amazon builds carry no native ads: nothing asks for one there, whatever calls this.
void PelmoSdk::RequestNativeAdvanced() {
  if (androidStore == AndroidStore::Amazon) return;
  adMob->RequestNativeAdvanced(gpNativeAdvancedID);
}

void PelmoSdk::RequestNativeAdvancedDelayed() {
  Invoke("RequestNativeAdvanced", kNativeRetryDelaySeconds);
}

void PelmoSdk::GetAppInstallData() {
  nativeappinstalltemp = adMob->appInstallAd;
  if (!nativeappinstalltemp) return;
  const bool dev = Application::isDevelopmentBuild();
  if (dev) Log::Info("Geting Data From The AppInstallAd Started:   " + SinceStartUp());
  const admob::NativeAppInstallAd& ad = *nativeappinstalltemp;
  AppInstallThings& s = appInstallAdStorage;
  s.AdchoicesIcon = ad.GetAdChoicesLogoTexture();
  s.AllTextures = ad.GetImageTextures();
  s.AppInstallIcon = ad.GetIconTexture();
  s.AppInstallHeadLineText = ad.GetHeadlineText();
  s.AppInstallBodyText = ad.GetBodyText();
  s.AppInstallCallToAction = ad.GetCallToActionText();
  s.AppInstallPrice = ad.GetPrice();
  s.AppInstallStore = ad.GetStore();
  if (dev) {
    Log::Info("Geting Data From The Ad Ended:   " + SinceStartUp());
    Log::Info("All Data Fetched and Loaded, Ready To Transfer. AppInstall Ad");
  }
  NativeAppInstallAdReady = true;
}

void PelmoSdk::GetContentAdData() {
  nativecontentadtemp = adMob->contentAd;
  if (!nativecontentadtemp) return;
  const bool dev = Application::isDevelopmentBuild();
  if (dev) Log::Info("Geting Data From The ContentAd Started:   " + SinceStartUp());
  const admob::NativeContentAd& ad = *nativecontentadtemp;
  ContentAdThings& s = contentAdStorage;
  s.AdChoicesLogo = ad.GetAdChoicesLogoTexture();
  s.AdvertiserText = ad.GetAdvertiserText();
  s.BodyText = ad.GetBodyText();
  s.CallToActionText = ad.GetCallToActionText();
  s.HeadlineText = ad.GetHeadlineText();
  s.ImageTextures = ad.GetImageTextures();
  s.LogoTexture = ad.GetLogoTexture();
  if (dev) {
    Log::Info("Geting Data From The ContentAd Ended:   " + SinceStartUp());
    Log::Info("All Data Fetched and Loaded, Ready To Transfer. ContentAd");
  }
  NativeContentAdReady = true;
}

}  // namespace ws
