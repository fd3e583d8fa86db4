/*
 * Installs the scripted AdMob backend and creates its ads. Each ad goes into a list as well as to
 * the caller, so a test can fire events on it later.
 */
#include "tests/fakes/adlib/FakeAdMob.h"

#include <memory>

#include "platform/core/ServiceSlot.h"

namespace ws {

using namespace admob;

FakeAdMob& FakeAdMob::Replace() {
  auto fake = std::make_unique<FakeAdMob>();
  // Taken before the move empties `fake`; it stays valid until the slot drops this backend.
  FakeAdMob& installed = *fake;
  ServiceSlot<admob::AdMobLibrary>::Replace(std::move(fake));
  return installed;
}

std::shared_ptr<BannerView> FakeAdMob::CreateBanner(std::string adUnitId, AdSize size,
                                                    AdPosition position) {
  // The list shares ownership, so the ad outlives the caller's pointer.
  banners.push_back(std::make_shared<FakeBannerView>(std::move(adUnitId), size, position));
  return banners.back();
}

std::shared_ptr<InterstitialAd> FakeAdMob::CreateInterstitial(std::string adUnitId) {
  interstitials.push_back(std::make_shared<FakeInterstitialAd>(std::move(adUnitId)));
  return interstitials.back();
}

std::shared_ptr<AdLoader> FakeAdMob::CreateAdLoader(std::string adUnitId,
                                                    std::vector<NativeAdType> adTypes) {
  loaders.push_back(std::make_shared<FakeAdLoader>(std::move(adUnitId), std::move(adTypes)));
  return loaders.back();
}

}  // namespace ws
