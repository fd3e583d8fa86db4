// The sandbox's test ads as screen drawing: the full-screen test ad (a dark backdrop,
// a card marked "TEST AD" in a yellow band with the network, unit id and the ad's text,
// a close button, and for videos a progress bar with the seconds left) and the banner
// (a strip marked "TEST BANNER" with the network and unit id). Everything goes into
// the list at `sortingOrder`, the banner first so a full-screen ad covers it.
#pragma once

#include <string>

#include "platform/adlib/sandbox/AdSandbox.h"
#include "platform/adsui/AdOverlayLayout.h"
#include "platform/core/Math.h"

namespace ws {

struct UiDrawList;

namespace AdOverlayView {

// Colours a screenshot can look for.
inline constexpr Color kBackdrop{0, 0, 0, 0.85f};
inline constexpr Color kCard{0.96f, 0.96f, 0.96f, 1};
inline constexpr Color kMark{1, 0.8f, 0.1f, 1};  // the "TEST AD" band and banner tag
inline constexpr Color kClose{0.8f, 0.15f, 0.15f, 1};

// `now`: unscaled seconds, for the video's progress.
void EmitOverlay(UiDrawList& list, const AdOverlay& overlay, const AdOverlayLayout& layout,
                 double now, int sortingOrder);
void EmitBanner(UiDrawList& list, const AdBanner& banner, const AdBannerLayout& layout,
                int sortingOrder);

// "Video: 2 s left" while a video plays, what a close does once it was watched.
std::string ProgressText(const AdOverlay& overlay, double now);
// 0..1 of the video watched.
float Progress(const AdOverlay& overlay, double now);

}  // namespace AdOverlayView
}  // namespace ws
