// Who owns the frame loop. Natively the game does: RunMainLoop calls `frame` until it
// returns false, then returns what `finish` returns. In a browser page the browser
// does: it calls `frame` once per animation frame, so that the page stays responsive,
// and RunMainLoop returns 0 at once; `finish` runs after the last frame. Everything
// both functions use must therefore outlive the call (own it in the functions).
#pragma once

#include <functional>

namespace ws::app {

// `paced`: the frames wait for the display (a window). A run that draws nothing runs
// its frames back to back: natively it always does; a page then steps the next frame
// as soon as the browser has had its turn, not at the next animation frame.
int RunMainLoop(std::function<bool()> frame, std::function<int()> finish, bool paced);

// The game's main returns through this with its exit status. Natively it gives the
// status back. In a page, main returns while the frame loop goes on; a run that ended
// before its loop began (bad options, a setup error) tells the page here, as the end
// of a loop does (Module.onGameEnd).
int LeaveMain(int status);

}  // namespace ws::app
