// The window's size as the window system has it, where it can be asked (X11). SDL takes
// the size a fullscreen request asks for at once, before the window system has resized
// the window (and without a window manager it never does), so its own figure can be a
// size the window never gets. Kept apart: the X11 headers define macros (None, Bool)
// that clash with the engine's names.
#pragma once

struct SDL_Window;

namespace ws::detail {

// True with the size in pixels when the window system answered; false leaves w and h.
bool WindowSystemSize(SDL_Window* window, int& w, int& h);

}  // namespace ws::detail
