/*
 * Turns the sandbox's overlay and banner records into quads and texts in a UiDrawList, placed by
 * rectangles the caller has already worked out. Every item of one ad gets the same sorting order,
 * so the order of the calls decides what covers what: backdrop, card, header, then the parts on
 * top. Countdown and bar are computed from the caller's clock on each call, and nothing is kept
 * between frames.
 */
#include "platform/adsui/AdOverlayView.h"

#include <algorithm>
#include <cmath>

#include "platform/render/UiDrawList.h"

namespace ws::AdOverlayView {

namespace {
constexpr Color kInk{0.1f, 0.1f, 0.1f, 1};
constexpr Color kTrack{0.8f, 0.8f, 0.8f, 1};
constexpr Color kFill{0.2f, 0.65f, 0.3f, 1};
constexpr Color kStrip{0.15f, 0.15f, 0.15f, 0.95f};

void Quad(UiDrawList& list, const Rect& r, Color c, int order) {
  list.AddQuad({r, {0, 0, 1, 1}, c, nullptr}, order);
}

void Text(UiDrawList& list, std::string text, const Rect& r, float size, Color c, TextAnchor a,
          int order) {
  UiText t;
  // Sizes follow the layout's scale and can shrink towards zero, so they are held at one pixel or
  // more.
  t.pixelSize = std::max(1.0f, size);
  t.text = std::move(text);
  t.color = c;
  t.rect = r;
  t.alignment = a;
  list.AddText(std::move(t), order);
}

// Trims the left and right sides only; a rectangle narrower than both insets ends with zero width.
Rect Inset(const Rect& r, float dx) {
  return {r.x + dx, r.y, std::max(0.0f, r.width - 2 * dx), r.height};
}
}  // namespace

float Progress(const AdOverlay& overlay, double now) {
  // Returning early for a zero length also avoids the division below. An 8 second video shown at
  // 10 stands at 0.25 when now is 12.
  if (overlay.videoSeconds <= 0 || overlay.completed) return 1;
  return std::clamp(static_cast<float>((now - overlay.shownAt) / overlay.videoSeconds), 0.0f, 1.0f);
}

std::string ProgressText(const AdOverlay& overlay, double now) {
  if (overlay.completed) return "Video watched: closing now ends it as finished";
  // Rounded up for display: 17.8 seconds left reads as 18, and 0 appears only when no time is
  // left.
  const double left = std::max(0.0, overlay.videoSeconds - (now - overlay.shownAt));
  return "Video: " + std::to_string(static_cast<int>(std::ceil(left))) +
         " s left (closing now skips it)";
}

void EmitOverlay(UiDrawList& list, const AdOverlay& overlay, const AdOverlayLayout& l, double now,
                 int order) {
  const float u = l.scale;
  Quad(list, l.screen, kBackdrop, order);
  Quad(list, l.card, kCard, order);
  Quad(list, l.header, kMark, order);
  Text(list, "TEST AD  " + overlay.network, Inset(l.header, 20 * u), l.header.height * 0.55f, kInk,
       TextAnchor::MiddleLeft, order);
  Quad(list, l.closeButton, kClose, order);
  Text(list, "\u00d7", l.closeButton, l.closeButton.height * 0.8f, Color::White(),
       TextAnchor::MiddleCenter, order);
  // The sandbox's text names the network, format and unit id.
  Text(list, overlay.text, l.body, 32 * u, kInk, TextAnchor::UpperLeft, order);
  if (overlay.videoSeconds > 0) {
    Text(list, ProgressText(overlay, now), l.progressLabel, 24 * u, kInk, TextAnchor::LowerLeft,
         order);
    Quad(list, l.progressTrack, kTrack, order);
    // The fill is a copy of the track with its width scaled, so it grows from the left edge.
    Rect fill = l.progressTrack;
    fill.width *= Progress(overlay, now);
    if (fill.width > 0) Quad(list, fill, kFill, order);
  }
}

void EmitBanner(UiDrawList& list, const AdBanner& banner, const AdBannerLayout& l, int order) {
  Quad(list, l.strip, kStrip, order);
  Quad(list, l.tag, kMark, order);
  Text(list, "TEST BANNER", l.tag, l.tag.height * 0.45f, kInk, TextAnchor::MiddleCenter, order);
  Text(list, banner.network + "  unit " + banner.unitId, l.label, l.strip.height * 0.4f,
       Color::White(), TextAnchor::MiddleLeft, order);
}

}  // namespace ws::AdOverlayView
