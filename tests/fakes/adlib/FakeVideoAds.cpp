/*
 * Records shows and holds back the result callback of a show until the test ends it.
 */
#include "tests/fakes/adlib/FakeVideoAds.h"

#include <memory>

#include "platform/core/ServiceSlot.h"

namespace ws {

FakeVideoAds& FakeVideoAds::Replace() {
  auto fake = std::make_unique<FakeVideoAds>();
  FakeVideoAds& installed = *fake;
  ServiceSlot<videoads::VideoAdService>::Replace(std::move(fake));
  return installed;
}

void FakeVideoAds::Initialize(std::string_view id) {
  if (!supported) return;
  initialized = true;
  ++initializeCount;
  gameId = id;
}

void FakeVideoAds::Show(std::string_view placementId, videoads::ShowCallback onResult) {
  shows.emplace_back(placementId);
  pendingResult = std::move(onResult);
}

bool FakeVideoAds::EndShow(videoads::ShowResult result) {
  // Emptied before the call, so that a callback which starts another show can store its own
  // pending result without having it wiped.
  auto callback = std::move(pendingResult);
  pendingResult = nullptr;
  if (!callback) return false;
  callback(result);
  return true;
}

}  // namespace ws
