// The machinery shared by the sandbox ad backends: a clock of unscaled time (ads load
// and play while the game's time scale is 0), seeded fill draws, and the one
// full-screen test ad that can be up at a time.
//
// The test ad is state, not pixels: the UI layer draws overlay() over everything
// when it is visible (a clearly marked "TEST AD" with network and unit id) and calls
// CloseOverlay() when the player taps its close button, ClickOverlay() for a tap on
// the ad itself. In headless runs (settings().headless) it closes by itself after
// autoCloseSeconds. A banner has its own small state, banner().
//
// Everything runs from the frame loop (the engine's input phase): events that a call
// causes are raised on a later poll, never inside that call. Engine::Reset drops
// pending events, the test ad and the banner.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adlib/sandbox/AdSandboxSettings.h"

namespace ws {

class GameObject;
namespace admob {
class NativeAdRegistrations;
}

struct AdOverlay {
  bool visible = false;
  std::string network;  // "AdMob", "MobVista", "Video ads"
  std::string format;   // "interstitial", "rewarded video", a placement id
  std::string unitId;
  std::string text;        // what the test ad says, several lines
  double shownAt = 0;      // unscaled time
  float videoSeconds = 0;  // unscaled seconds to watch; 0: nothing to watch
  bool completed = false;  // stayed up for its video length
};

struct AdBanner {
  bool visible = false;
  std::string network;  // "AdMob"
  std::string unitId;
  std::string text;
  bool atTop = false;  // a strip along the top edge of the screen, else the bottom
};

// What a shown test ad reports back.
struct OverlayActions {
  float videoSeconds = 0;             // 0: nothing to watch
  std::function<void()> onClick;      // the player tapped the ad
  std::function<void()> onCompleted;  // up for videoSeconds
  std::function<void(bool completed)> onClosed;
};

class AdSandbox {
 public:
  static AdSandbox& Get();
  // The sandbox if something made it already, else nullptr: lets observers (the
  // overlay's drawing) look without reading the settings early.
  static AdSandbox* Existing();

  const AdSandboxSettings& settings() const { return settings_; }
  // Replaces the settings and restarts the fill draws from their seed.
  void Configure(const AdSandboxSettings& settings);

  // Runs `action` on the first poll at least `seconds` of unscaled time from now.
  void After(double seconds, std::function<void()> action);
  // Draws whether a request to `network` fills.
  bool Fills(const SandboxNetworkSettings& network);

  // Puts up a test ad; false (nothing shown) while another one is up.
  bool ShowOverlay(std::string network, std::string format, std::string unitId,
                   OverlayActions actions);
  const AdOverlay& overlay() const { return overlay_; }
  void CloseOverlay();
  void ClickOverlay();

  void SetBanner(bool visible, std::string unitId, bool atTop = false,
                 std::string network = "AdMob");
  const AdBanner& banner() const { return banner_; }

  // Native ads register the scene objects that show them; a tap on such an object is
  // a click on its ad. Returns whether `object` belonged to a live native ad.
  void TrackNativeAd(std::weak_ptr<admob::NativeAdRegistrations> registrations);
  bool ClickObject(const GameObject* object);
  // Whether some native ad is still alive to be clicked.
  bool hasNativeAds() const;
  int nativeClicks() const { return nativeClicks_; }

  // Runs due actions, completes and (headless) closes the test ad. The frame loop
  // calls it every frame.
  void Poll();
  void Reset();

 private:
  AdSandbox();
  void EnsureFrameHook();

  struct Pending {
    double due;
    uint64_t order;
    std::function<void()> action;
  };
  AdSandboxSettings settings_;
  uint64_t rng_ = 0;
  std::vector<Pending> pending_;
  uint64_t nextOrder_ = 0;
  AdOverlay overlay_;
  OverlayActions actions_;
  AdBanner banner_;
  std::vector<std::weak_ptr<admob::NativeAdRegistrations>> nativeAds_;
  int nativeClicks_ = 0;
  int frameHook_ = 0;
};

}  // namespace ws
