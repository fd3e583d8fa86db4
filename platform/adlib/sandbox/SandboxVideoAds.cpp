/*
 * Plays the part of a video-ad service using delayed actions and the sandbox's test ad.
 * Initialize, IsReady on a placement not seen before, and the close of a shown ad all go through
 * Load, whose delayed action marks the placement Ready or calls Load again. Callbacks hold the
 * shared state weakly, so a pending one does not keep it alive once the owner is gone.
 */
#include "platform/adlib/sandbox/SandboxVideoAds.h"

#include "platform/adlib/sandbox/AdSandbox.h"
#include "platform/core/Log.h"

namespace ws {

using namespace videoads;

namespace {
const SandboxNetworkSettings& Network() { return AdSandbox::Get().settings().video; }
}  // namespace

SandboxVideoAds::SandboxVideoAds() : state_(std::make_shared<State>()) {}

bool SandboxVideoAds::isSupported() const {
  return !AdSandbox::Get().settings().videoUnsupportedDevice;
}

void SandboxVideoAds::Initialize(std::string_view gameId) {
  if (!isSupported() || state_->initialized) return;
  state_->initialized = true;
  state_->gameId = gameId;
  for (const char* placement : {"video", "rewardedVideo"}) Load(state_, placement);
}

void SandboxVideoAds::Load(const std::shared_ptr<State>& state, const std::string& placement) {
  state->placements[placement] = Placement::Loading;
  // The name is captured by copy because the caller's string may be a temporary, as it is in
  // IsReady.
  AdSandbox::Get().After(Network().loadLatencySeconds, [weak = std::weak_ptr(state), placement] {
    auto s = weak.lock();
    if (!s) return;
    if (AdSandbox::Get().Fills(Network())) {
      s->placements[placement] = Placement::Ready;
      return;
    }
    // The service retries quietly; say once that it does not fill.
    if (!s->reportedNoFill)
      Log::Info("Ad sandbox: video placement " + placement +
                " not filled: " + Network().failureMessage);
    s->reportedNoFill = true;
    Load(s, placement);
  });
}

bool SandboxVideoAds::IsReady(std::string_view placementId) const {
  if (!state_->initialized) return false;
  auto it = state_->placements.find(placementId);
  if (it == state_->placements.end()) {
    // A placement first asked for starts loading now, as the service does for every
    // placement of the game.
    Load(state_, std::string(placementId));
    // Load has just entered the placement as Loading, so later calls find it and do not start a
    // second load.
    return false;
  }
  return it->second == Placement::Ready;
}

void SandboxVideoAds::Show(std::string_view placementId) { Show(placementId, nullptr); }

void SandboxVideoAds::Show(std::string_view placementId, ShowCallback onResult) {
  std::string placement(placementId);
  auto report = [onResult](ShowResult r) {
    if (onResult) onResult(r);
  };
  OverlayActions actions;
  actions.videoSeconds = Network().videoSeconds;
  // The reload starts before the result is reported, and the result goes out even if the state is
  // gone.
  actions.onClosed = [weak = std::weak_ptr(state_), placement, report](bool completed) {
    if (auto s = weak.lock()) Load(s, placement);
    report(completed ? ShowResult::Finished : ShowResult::Skipped);
  };
  // IsReady is tested first, so a placement that is not ready never puts up an overlay.
  if (!IsReady(placement) ||
      !AdSandbox::Get().ShowOverlay("Video ads", placement, state_->gameId, std::move(actions))) {
    AdSandbox::Get().After(0, [report] { report(ShowResult::Failed); });
    return;
  }
  // Showing counts as not ready, so IsReady stays false until the reload after closing fills.
  state_->placements[placement] = Placement::Showing;
}

}  // namespace ws
