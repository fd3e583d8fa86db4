#include "platform/adsui/AdsUi.h"

#include "platform/adlib/sandbox/AdSandbox.h"
#include "platform/adsui/AdOverlayInput.h"
#include "platform/adsui/AdOverlayLayout.h"
#include "platform/adsui/AdOverlayView.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/EventSystem.h"

namespace ws::AdsUi {

void Emit(UiDrawList& list) {
  const AdSandbox* ads = AdSandbox::Existing();
  if (!ads) return;
  if (ads->banner().visible)
    AdOverlayView::EmitBanner(list, ads->banner(), AdBannerLayout::Current(ads->banner().atTop),
                              kSortingOrder);
  if (ads->overlay().visible)
    AdOverlayView::EmitOverlay(list, ads->overlay(), AdOverlayLayout::Current(),
                               Time::unscaledTime(), kSortingOrder);
}

namespace {

// Whether this layer has covered the game (see OnEndOfFrame).
bool covering = false;

void SetCovering(bool on) {
  if (on == covering) return;
  covering = on;
  Application::SetCovered(on);
}

void OnEndOfFrame() {
  const AdSandbox* ads = AdSandbox::Existing();
  // A test ad that waits for the player stands in front of the game as a phone's
  // full-screen ad does, and the game stands still behind it from the next frame.
  SetCovering(ads && ads->overlay().visible && !ads->settings().headless);
  // A shown banner holds its strip: canvases that keep clear of it lay out beside it.
  Screen::SetReservedStrip(
      ads && ads->banner().visible ? AdBannerLayout::Current(ads->banner().atTop).strip : Rect{});
  // UiDrawList::Current() starts the render phase; a program that never shows an ad
  // should not get one from here.
  if (ads && (ads->banner().visible || ads->overlay().visible)) Emit(UiDrawList::Current());
}

void AddHooks() { Engine::Get().AddHook(FramePhase::EndOfFrame, OnEndOfFrame); }

const bool installed = [] {
  EventSystem::SetPointerFilter(AdOverlayInput::OnPointer);
  EventSystem::SetCoverTest(AdOverlayInput::Covers);
  Input::SetKeyFilter(AdOverlayInput::OnKey);
  AddHooks();
  Engine::AddResetHook([] {
    AdOverlayInput::Reset();
    SetCovering(false);
    Screen::SetReservedStrip({});
    AddHooks();
  });
  return true;
}();

}  // namespace
}  // namespace ws::AdsUi
