// The player's taps and keys on the sandbox's test ads, seen before the game's UI.
//
// While the full-screen test ad is up every new pointer is the ad's: a tap (press and
// release on the same part) on the close button closes it, on the card clicks it, on
// the backdrop does nothing; the UI underneath never hears of these pointers, nor of
// their moves and releases, even when the ad closes before the release. A pointer the
// UI held from before the ad came up ends as cancelled, so nothing under the ad is
// clicked. Keys pressed while the ad is up are the ad's too: Escape closes it, others
// do nothing, and the game sees none of them; a key held from before the ad ends when
// it is let go. A press on a shown banner is the banner's too. With no test ad up, a
// tap on a UI object registered with a native ad counts as that ad's click
// (AdSandbox::ClickObject), and the UI still handles it; so does a tap on a registered
// part drawn inside the object hit (a text that takes no raycasts on its button or
// panel).
#pragma once

#include "platform/input/KeyCode.h"
#include "platform/ui/EventSystem.h"

namespace ws::AdOverlayInput {

// EventSystem's pointer filter: true when the ads took the event.
bool OnPointer(PointerEvent& e);
// EventSystem's cover test: true where a test ad (full screen) or a shown banner lies
// over the game's UI.
bool Covers(Vector2 screen);
// Input's key filter: true when the ads took the key change.
bool OnKey(KeyCode key, bool down);
// Forgets the pointers being followed (Engine::Reset).
void Reset();

}  // namespace ws::AdOverlayInput
