// The engine's own video-ad service: initialised once with a game id, it loads and
// refreshes the ads of its placements ("video", "rewardedVideo") by itself; the game
// asks whether a placement is ready and shows it, optionally learning how the show
// ended.
//
// The backend sits in a ServiceSlot (platform/core/ServiceSlot.h): the executable
// installs the sandbox (sandbox/SandboxBackends.h); unit tests install the fake
// (tests/fakes/adlib/FakeVideoAds.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ws::videoads {

// How a show ended; the numbers are the service's own.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
// "Failed", "Skipped", "Finished".
std::string_view ToString(ShowResult result);

using ShowCallback = std::function<void(ShowResult)>;

class VideoAdService {
 public:
  virtual ~VideoAdService() = default;

  // False on devices the service does not run on: it then never initialises and no
  // placement is ever ready.
  virtual bool isSupported() const = 0;
  virtual bool isInitialized() const = 0;
  virtual void Initialize(std::string_view gameId) = 0;
  virtual bool IsReady(std::string_view placementId) const = 0;
  virtual void Show(std::string_view placementId) = 0;
  // `onResult` is called once, from the frame loop, when the show has ended (Failed at
  // once when the placement is not ready).
  virtual void Show(std::string_view placementId, ShowCallback onResult) = 0;

  static constexpr const char* kServiceName = "VideoAdService";
  // The backend in ServiceSlot<VideoAdService>. With none installed, the error is
  // logged and a backend that does nothing answers: it is not supported, so it never
  // initialises and no placement is ever ready.
  static VideoAdService& Get();
};

}  // namespace ws::videoads
