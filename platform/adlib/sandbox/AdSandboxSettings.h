// Settings of the sandbox ad backends (desktop and headless runs). Configuration
// keys, all optional ("--set adsandbox.admob.fillRate=0"):
//
//   adsandbox.seed                    fill draws repeat for a seed            (1)
//   adsandbox.headless                no player: test ads close by themselves (true;
//                                     the runner makes it false at a window)
//   adsandbox.autoCloseSeconds        how long a test ad stays up headless    (3)
//   adsandbox.rewardName / rewardAmount   what rewarded videos grant      ("coins", 1)
//   adsandbox.video.unsupportedDevice the video-ad service "does not run here" (false)
//   adsandbox.<network>.loadLatency   seconds from request to loaded/failed   (1)
//   adsandbox.<network>.fillRate      chance 0..1 that a request fills        (1)
//   adsandbox.<network>.failureMessage  message of an unfilled request    ("No fill")
//   adsandbox.<network>.videoSeconds  length of a test video; closing earlier
//                                     skips it and earns no reward            (2)
// with <network> one of admob, mobvista, video.
#pragma once

#include <cstdint>
#include <string>

namespace ws {

struct SandboxNetworkSettings {
  float loadLatencySeconds = 1;  // unscaled seconds: ads load while the game is paused
  float fillRate = 1;            // 0 = every request fails, 1 = every request fills
  std::string failureMessage = "No fill";
  float videoSeconds = 2;  // unscaled seconds a video must stay up to count as watched
};

struct AdSandboxSettings {
  SandboxNetworkSettings admob, mobvista, video;
  uint32_t seed = 1;
  bool headless = true;
  float autoCloseSeconds = 3;  // unscaled; longer than videoSeconds, so headless videos finish
  std::string rewardName = "coins";
  double rewardAmount = 1;
  bool videoUnsupportedDevice = false;

  // The defaults above overridden by the configuration keys.
  static AdSandboxSettings FromConfig();
};

}  // namespace ws
