// The sandbox ads on screen. Linking this module installs it: every frame, after the
// UI has built its drawing, the banner and the full-screen test ad (when shown) are
// added at kSortingOrder, above every canvas; the ads see pointers and Escape before
// the UI and the game (AdOverlayInput). While a test ad waits for the player the game
// is covered (Application::isCovered), so game time stands still behind it as it does
// behind a phone's full-screen ad. Engine::Reset keeps it installed.
#pragma once

#include <limits>

namespace ws {

struct UiDrawList;

namespace AdsUi {

// Above any canvas's sorting order.
inline constexpr int kSortingOrder = std::numeric_limits<int>::max();

// Appends what the sandbox shows now to `list` (the end-of-frame pass does this).
void Emit(UiDrawList& list);

}  // namespace AdsUi
}  // namespace ws
