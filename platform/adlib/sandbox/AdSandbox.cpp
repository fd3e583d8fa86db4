/*
 * Keeps the time and screen state that the sandbox ad backends share. Work given to After waits in
 * pending_ until Poll, hooked into the engine's input phase, finds it due. A backend hands
 * ShowOverlay its callbacks, which sit in actions_ beside overlay_ and are cleared together with
 * it. Poll completes the ad and, in headless runs, closes it. The constructor ties Reset to the
 * engine's own reset, so a new world starts without leftovers.
 */
#include "platform/adlib/sandbox/AdSandbox.h"

#include <algorithm>

#include "platform/adlib/RecordedNativeAds.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ws {

namespace {
// splitmix64: small, and the same numbers for a seed on every platform.
uint64_t NextRandom(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

namespace {
// Set by Get alone, so Existing can look without constructing the sandbox, which would read the
// configuration.
AdSandbox* made = nullptr;
}

AdSandbox& AdSandbox::Get() {
  static AdSandbox sandbox;
  made = &sandbox;
  return sandbox;
}

AdSandbox* AdSandbox::Existing() { return made; }

AdSandbox::AdSandbox() {
  Configure(AdSandboxSettings::FromConfig());
  // Engine::Reset drops every frame hook and restarts unscaled time at 0, so pending
  // actions would fire at the wrong time: drop them with the world.
  Engine::AddResetHook([] {
    AdSandbox& self = Get();
    // A stale id would make EnsureFrameHook believe the dropped hook is still there, and Poll
    // would never run again.
    self.frameHook_ = 0;
    self.Reset();
  });
}

void AdSandbox::EnsureFrameHook() {
  if (frameHook_ == 0) frameHook_ = Engine::Get().AddHook(FramePhase::Input, [] { Get().Poll(); });
}

void AdSandbox::Configure(const AdSandboxSettings& settings) {
  settings_ = settings;
  rng_ = settings.seed;
}

void AdSandbox::After(double seconds, std::function<void()> action) {
  // A negative delay counts as 0. The order number settles ties, so actions with the same due time
  // run in the order they were scheduled.
  pending_.push_back(
      {Time::unscaledTime() + std::max(0.0, seconds), nextOrder_++, std::move(action)});
  EnsureFrameHook();
}

bool AdSandbox::Fills(const SandboxNetworkSettings& network) {
  // Keeps the top 53 bits, the precision of a double, so the draw stays below 1: rate 1 fills
  // every time, and rate 0 never does because 0 < 0 is false.
  double draw = static_cast<double>(NextRandom(rng_) >> 11) * 0x1.0p-53;  // [0, 1)
  return draw < network.fillRate;
}

bool AdSandbox::ShowOverlay(std::string network, std::string format, std::string unitId,
                            OverlayActions actions) {
  if (overlay_.visible) {
    Log::Warning("Ad sandbox: " + network + " " + format + " not shown, a test ad is up");
    return false;
  }
  overlay_.visible = true;
  // Built before the moves below empty the three strings.
  overlay_.text = "TEST AD\n" + network + " " + format + "\nunit " + unitId +
                  "\nNot a real ad. Tap X to close.";
  overlay_.network = std::move(network);
  overlay_.format = std::move(format);
  overlay_.unitId = std::move(unitId);
  overlay_.shownAt = Time::unscaledTime();
  overlay_.videoSeconds = actions.videoSeconds;
  overlay_.completed = false;
  actions_ = std::move(actions);
  Log::Info("Ad sandbox: showing test " + overlay_.network + " " + overlay_.format + " (unit " +
            overlay_.unitId + ")");
  EnsureFrameHook();
  return true;
}

void AdSandbox::CloseOverlay() {
  if (!overlay_.visible) return;
  bool completed = overlay_.completed;
  // The callback and the completed flag are saved before the state is cleared. onClosed then runs
  // on a later poll, when the overlay is free again, so its handler can put up the next ad.
  auto onClosed = std::move(actions_.onClosed);
  overlay_ = {};
  actions_ = {};
  if (onClosed) After(0, [onClosed = std::move(onClosed), completed] { onClosed(completed); });
}

void AdSandbox::ClickOverlay() {
  // The callback is copied, not moved: the ad stays up and can be tapped again.
  if (overlay_.visible && actions_.onClick) After(0, actions_.onClick);
}

void AdSandbox::SetBanner(bool visible, std::string unitId, bool atTop, std::string network) {
  banner_.visible = visible;
  banner_.network = std::move(network);
  banner_.atTop = atTop;
  banner_.unitId = std::move(unitId);
  banner_.text = visible ? "TEST BANNER  unit " + banner_.unitId : "";
}

void AdSandbox::TrackNativeAd(std::weak_ptr<admob::NativeAdRegistrations> registrations) {
  // Expired entries go whenever a new ad is tracked, which keeps the list from growing with dead
  // ads.
  std::erase_if(nativeAds_, [](const auto& w) { return w.expired(); });
  nativeAds_.push_back(std::move(registrations));
}

bool AdSandbox::ClickObject(const GameObject* object) {
  for (const auto& weak : nativeAds_)
    if (auto ad = weak.lock()) {
      // An empty part name means the object is not one of this ad's. The first live ad that knows
      // the object takes the click.
      std::string part = ad->PartOf(object);
      if (part.empty()) continue;
      ++nativeClicks_;
      Log::Info("Ad sandbox: native test ad clicked (" + part + ")");
      return true;
    }
  return false;
}

bool AdSandbox::hasNativeAds() const {
  return std::any_of(nativeAds_.begin(), nativeAds_.end(),
                     [](const auto& w) { return !w.expired(); });
}

void AdSandbox::Poll() {
  const double now = Time::unscaledTime();
  // Take what is due first: actions scheduled while these run wait for the next poll.
  std::vector<Pending> due;
  // With now = 5 and due times 3, 7 and 5, the entries for 3 and 5 are taken and 7 stays pending.
  auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                          [&](const Pending& p) { return p.due <= now; });
  due.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(firstLater));
  pending_.erase(pending_.begin(), firstLater);
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // Actions may call After and grow pending_, so the loop runs over the separate list.
  for (Pending& p : due) p.action();

  if (overlay_.visible && !overlay_.completed && now - overlay_.shownAt >= actions_.videoSeconds) {
    // Set before the callback so that completion is reported once. This check precedes the
    // headless close: when both fall in the same poll, the ad still closes as completed.
    overlay_.completed = true;
    if (actions_.onCompleted) actions_.onCompleted();
  }
  if (overlay_.visible && settings_.headless &&
      now - overlay_.shownAt >= settings_.autoCloseSeconds)
    CloseOverlay();
}

void AdSandbox::Reset() {
  pending_.clear();
  overlay_ = {};
  actions_ = {};
  banner_ = {};
  nativeAds_.clear();
  nativeClicks_ = 0;
  // The settings survive a reset; restarting the draws makes each world see the same fills for a
  // seed.
  rng_ = settings_.seed;
}

}  // namespace ws
