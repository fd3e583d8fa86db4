// Scriptable video-ad service for unit tests. Tests set whether the device is
// supported and which placements are ready, read what was asked, and end a show with
// the result of their choice (EndShow).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/adlib/VideoAdService.h"

namespace ws {

class FakeVideoAds : public videoads::VideoAdService {
 public:
  // Puts a new fake in the video-ad service slot, in place of what is there, and returns it.
  static FakeVideoAds& Replace();

  bool supported = true;
  bool initialized = false;  // set by Initialize (when supported)
  int initializeCount = 0;   // Initialize calls that took effect
  std::string gameId;
  std::set<std::string, std::less<>> readyPlacements;
  std::vector<std::string> shows;        // placements shown, in order
  videoads::ShowCallback pendingResult;  // of the last show with a callback

  bool isSupported() const override { return supported; }
  bool isInitialized() const override { return initialized; }
  void Initialize(std::string_view id) override;
  bool IsReady(std::string_view placementId) const override {
    return readyPlacements.contains(placementId);
  }
  void Show(std::string_view placementId) override { shows.emplace_back(placementId); }
  void Show(std::string_view placementId, videoads::ShowCallback onResult) override;

  // Calls the pending result callback once with `result`; false when none is pending.
  bool EndShow(videoads::ShowResult result);
};

}  // namespace ws
