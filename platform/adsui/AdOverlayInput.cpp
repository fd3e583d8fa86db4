#include "platform/adsui/AdOverlayInput.h"

#include <map>
#include <vector>

#include "platform/adlib/sandbox/AdSandbox.h"
#include "platform/adsui/AdOverlayLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace ws::AdOverlayInput {

namespace {

struct Taken {
  bool overlay = false;  // else the banner's
  AdOverlayPart pressed = AdOverlayPart::Backdrop;
};

struct State {
  std::map<int, Taken> taken;              // pointers the ads own until released
  std::map<int, Ref<GameObject>> pressed;  // UI object under each other pointer's press
};

State& S() {
  static State s;
  return s;
}

GameObject* UiObjectAt(Vector2 p) {
  Graphic* hit = EventSystem::Raycast(p);
  return hit ? &hit->gameObject() : nullptr;
}

bool IsBelow(const GameObject& object, const GameObject& top) {
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    if (&t->gameObject() == &top) return true;
  return false;
}

// A release over the object it was pressed on may be a native ad's click: the object
// or one above it may be registered with one. So may a drawn part inside it under the
// finger: an ad's texts (headline, call to action) take no raycasts, so the tap hits
// the panel or button behind them, yet it lands on them all the same.
void NativeTap(AdSandbox& ads, GameObject* pressed, Vector2 at) {
  if (!pressed || UiObjectAt(at) != pressed) return;
  std::vector<GameObject*> inside;  // drawing order, topmost last
  UiSystem::ForEachDrawn([&](const UiSystem::Drawn& d) {
    if (d.opacity <= 0 || !d.screenRect.Contains(at) || (d.clipped && !d.clip.Contains(at))) return;
    if (GameObject& o = d.graphic->gameObject(); IsBelow(o, *pressed)) inside.push_back(&o);
  });
  for (auto it = inside.rbegin(); it != inside.rend(); ++it)
    for (const Transform* t = &(*it)->transform(); &t->gameObject() != pressed; t = t->parent())
      if (ads.ClickObject(&t->gameObject())) return;
  for (const Transform* t = &pressed->transform(); t; t = t->parent())
    if (ads.ClickObject(&t->gameObject())) return;
}

}  // namespace

bool OnPointer(PointerEvent& e) {
  AdSandbox* ads = AdSandbox::Existing();
  if (!ads) return false;  // nothing was ever shown
  State& s = S();
  const bool overlayUp = ads->overlay().visible;
  if (e.phase == PointerPhase::Down) {
    s.taken.erase(e.pointerId);
    s.pressed.erase(e.pointerId);
    if (overlayUp) {
      s.taken[e.pointerId] = {true, HitOverlay(AdOverlayLayout::Current(), e.position)};
      return true;
    }
    const AdBanner& banner = ads->banner();
    if (banner.visible && AdBannerLayout::Current(banner.atTop).strip.Contains(e.position)) {
      s.taken[e.pointerId] = {false, AdOverlayPart::Backdrop};
      return true;
    }
    // Only a live native ad makes a press worth a second hit test.
    if (ads->hasNativeAds())
      if (GameObject* object = UiObjectAt(e.position)) s.pressed[e.pointerId] = object;
    return false;
  }

  if (auto it = s.taken.find(e.pointerId); it != s.taken.end()) {
    if (e.phase == PointerPhase::Move) return true;
    const Taken t = it->second;
    s.taken.erase(it);
    if (e.phase == PointerPhase::Up && t.overlay && overlayUp &&
        HitOverlay(AdOverlayLayout::Current(), e.position) == t.pressed) {
      if (t.pressed == AdOverlayPart::CloseButton)
        ads->CloseOverlay();
      else if (t.pressed == AdOverlayPart::Card)
        ads->ClickOverlay();
    }
    return true;
  }

  auto pressed = s.pressed.find(e.pointerId);
  GameObject* pressObject = pressed != s.pressed.end() ? pressed->second.get() : nullptr;
  if (e.phase != PointerPhase::Move && pressed != s.pressed.end()) s.pressed.erase(pressed);
  if (overlayUp) {
    // Held from before the ad came up: ends here, with no click under the ad.
    e.phase = PointerPhase::Cancel;
    return false;
  }
  if (e.phase == PointerPhase::Up) NativeTap(*ads, pressObject, e.position);
  return false;
}

bool Covers(Vector2 screen) {
  const AdSandbox* ads = AdSandbox::Existing();
  if (!ads) return false;
  if (ads->overlay().visible) return true;
  const AdBanner& banner = ads->banner();
  return banner.visible && AdBannerLayout::Current(banner.atTop).strip.Contains(screen);
}

bool OnKey(KeyCode key, bool down) {
  AdSandbox* ads = AdSandbox::Existing();
  // A key let go under the ad was pressed before it came up: the game sees it end.
  if (!down || !ads || !ads->overlay().visible) return false;
  if (key == KeyCode::Escape) ads->CloseOverlay();
  return true;  // the ad covers the game: what is pressed on it is the ad's
}

void Reset() {
  S().taken.clear();
  S().pressed.clear();
}

}  // namespace ws::AdOverlayInput
