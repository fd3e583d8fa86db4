/*
 * Builds the sandbox settings by passing each struct default as the fallback of its own lookup, so
 * a key that is not set leaves the default in place.
 */
#include "platform/adlib/sandbox/AdSandboxSettings.h"

#include "platform/core/Settings.h"

namespace ws {

namespace {
void Read(SandboxNetworkSettings& n, const std::string& network) {
  // For "admob" the prefix is "adsandbox.admob.", so the fill rate comes from
  // "adsandbox.admob.fillRate".
  const std::string p = "adsandbox." + network + ".";
  n.loadLatencySeconds = Settings::GetFloat(p + "loadLatency", n.loadLatencySeconds);
  n.fillRate = Settings::GetFloat(p + "fillRate", n.fillRate);
  n.failureMessage = Settings::GetString(p + "failureMessage", n.failureMessage);
  n.videoSeconds = Settings::GetFloat(p + "videoSeconds", n.videoSeconds);
}
}  // namespace

AdSandboxSettings AdSandboxSettings::FromConfig() {
  AdSandboxSettings s;
  Read(s.admob, "admob");
  Read(s.mobvista, "mobvista");
  Read(s.video, "video");
  // The seed travels as an int and is cast back, so a configured -1 becomes 4294967295.
  s.seed = static_cast<uint32_t>(Settings::GetInt("adsandbox.seed", static_cast<int>(s.seed)));
  s.headless = Settings::GetBool("adsandbox.headless", s.headless);
  s.autoCloseSeconds = Settings::GetFloat("adsandbox.autoCloseSeconds", s.autoCloseSeconds);
  s.rewardName = Settings::GetString("adsandbox.rewardName", s.rewardName);
  s.rewardAmount = Settings::GetFloat("adsandbox.rewardAmount", static_cast<float>(s.rewardAmount));
  s.videoUnsupportedDevice =
      Settings::GetBool("adsandbox.video.unsupportedDevice", s.videoUnsupportedDevice);
  return s;
}

}  // namespace ws
