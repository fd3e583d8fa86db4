#include "tests/fakes/adlib/FakeVideoAds.h"

namespace ws {

FakeVideoAds& FakeVideoAds::Install() {
  return static_cast<FakeVideoAds&>(
      videoads::VideoAdService::Install(std::make_unique<FakeVideoAds>()));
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
  auto callback = std::move(pendingResult);
  pendingResult = nullptr;
  if (!callback) return false;
  callback(result);
  return true;
}

}  // namespace ws
