/*
 * Turns the screen size and safe area into rectangles for the test ad and the banner, and maps a
 * point back to a part of the ad. The Current functions read the live Screen values and pass them
 * to For, which works from its arguments alone. Here y grows upward: the header hangs from the
 * card's yMax and the progress bar sits near its bottom.
 */
#include "platform/adsui/AdOverlayLayout.h"

#include <algorithm>

#include "platform/render/Screen.h"

namespace ws {

namespace {
// Reference pixels of the layout.
constexpr float kCardWidth = 820, kCardHeight = 500, kMargin = 24;
constexpr float kHeaderHeight = 72, kTrackHeight = 16, kLabelHeight = 34;
constexpr float kBannerHeight = 60, kTagWidth = 230;

float FitScale(const Rect& screen) {
  // A 1920 x 1080 screen gives 1.5 both ways; 1280 x 1440 gives 1, from the width. The floor keeps
  // the scale positive on a screen of zero size.
  return std::max(0.01f, std::min(screen.width / 1280.0f, screen.height / 720.0f));
}

Rect ScreenRect() {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

AdOverlayLayout AdOverlayLayout::For(const Rect& screen, const Rect& safeArea) {
  AdOverlayLayout l;
  const float u = FitScale(screen);
  l.scale = u;
  l.screen = screen;
  const float margin = kMargin * u;
  const float w = std::min(kCardWidth * u, std::max(0.0f, safeArea.width - 2 * margin));
  const float h = std::min(kCardHeight * u, std::max(0.0f, safeArea.height - 2 * margin));
  const Vector2 c = safeArea.center();
  l.card = {c.x - w / 2, c.y - h / 2, w, h};
  // Capped at a third so that a short card keeps room below its header; the square close button
  // takes the same height.
  const float headerH = std::min(kHeaderHeight * u, h / 3);
  l.header = {l.card.x, l.card.yMax() - headerH, w, headerH};
  l.closeButton = {l.card.xMax() - headerH, l.header.y, headerH, headerH};
  const float pad = kMargin * u;
  l.progressTrack = {l.card.x + pad, l.card.y + pad, std::max(0.0f, w - 2 * pad), kTrackHeight * u};
  l.progressLabel = {l.progressTrack.x, l.progressTrack.yMax() + pad / 3, l.progressTrack.width,
                     kLabelHeight * u};
  // At scale 1 with a 500 high card, measured from its bottom: track 24 to 40, label 48 to 82,
  // body 94 to 404.
  const float bodyTop = l.header.y - pad, bodyBottom = l.progressLabel.yMax() + pad / 2;
  l.body = {l.card.x + pad, bodyBottom, l.progressTrack.width,
            std::max(0.0f, bodyTop - bodyBottom)};
  return l;
}

AdOverlayLayout AdOverlayLayout::Current() { return For(ScreenRect(), Screen::safeArea()); }

AdOverlayPart HitOverlay(const AdOverlayLayout& layout, Vector2 point) {
  // The close button lies inside the card, so it must be tested first.
  if (layout.closeButton.Contains(point)) return AdOverlayPart::CloseButton;
  if (layout.card.Contains(point)) return AdOverlayPart::Card;
  return AdOverlayPart::Backdrop;
}

AdBannerLayout AdBannerLayout::For(const Rect& safeArea, float scale, bool atTop) {
  AdBannerLayout l;
  l.scale = scale;
  const float h = std::min(kBannerHeight * scale, safeArea.height);
  l.strip = {safeArea.x, atTop ? safeArea.yMax() - h : safeArea.y, safeArea.width, h};
  // At most half the strip, which leaves the label some room on a narrow screen.
  const float tagW = std::min(kTagWidth * scale, l.strip.width / 2);
  l.tag = {l.strip.x, l.strip.y, tagW, h};
  const float pad = kMargin * scale / 2;
  l.label = {l.tag.xMax() + pad, l.strip.y, std::max(0.0f, l.strip.width - tagW - 2 * pad), h};
  return l;
}

AdBannerLayout AdBannerLayout::Current(bool atTop) {
  return For(Screen::safeArea(), FitScale(ScreenRect()), atTop);
}

}  // namespace ws
