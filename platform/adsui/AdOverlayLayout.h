// Where the parts of the sandbox's test ad and banner sit on a screen. Drawing and
// tap routing both use it, so what the player sees is what a tap hits.
//
// Sizes are reference pixels of a 1280 x 720 layout scaled to fit the screen (the
// smaller of width / 1280 and height / 720). The full-screen ad covers the whole
// screen; its card, and the banner, stay inside the safe area.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace ws {

struct AdOverlayLayout {
  float scale = 1;     // screen pixels per reference pixel
  Rect screen;         // the dark backdrop
  Rect card;           // the marked test ad
  Rect header;         // the "TEST AD" band along the card's top
  Rect closeButton;    // square, at the right end of the header
  Rect body;           // network, unit id and the ad's text
  Rect progressLabel;  // video countdown text
  Rect progressTrack;  // video progress bar (its full length)

  static AdOverlayLayout For(const Rect& screen, const Rect& safeArea);
  // The current screen (Screen::width/height/safeArea).
  static AdOverlayLayout Current();
};

// The part of the test ad a screen point is on.
enum class AdOverlayPart { Backdrop, Card, CloseButton };
AdOverlayPart HitOverlay(const AdOverlayLayout& layout, Vector2 point);

struct AdBannerLayout {
  float scale = 1;
  Rect strip;  // full safe-area width, along the top or bottom edge
  Rect tag;    // the "TEST BANNER" mark at its left end
  Rect label;  // network and unit id

  static AdBannerLayout For(const Rect& safeArea, float scale, bool atTop);
  static AdBannerLayout Current(bool atTop);
};

}  // namespace ws
