// The runner's view of the window backend: a window, or SDL's offscreen driver with a
// real GL context, and scheduled screenshots.
#pragma once

#include <string>

namespace ws::app {

struct DisplayOptions {
  bool offscreen = false;
  int width = 1280;  // pixels
  int height = 720;  // pixels
  bool fullscreen = false;
};

// A display server is reachable ($DISPLAY or $WAYLAND_DISPLAY set).
bool DisplayServerPresent();

// False with `error` when no window or context can be made.
bool OpenDisplay(const DisplayOptions& options, std::string& error);
void CloseDisplay();
// "llvmpipe ... | OpenGL ES 3.2 ..." of the open display, or "".
std::string DisplayDescription();

// Writes a PNG at the end of the first frame whose unscaled time reaches `atSeconds`,
// then asks the engine to quit when `quitAfter` is set.
bool ScheduleScreenshot(const std::string& pngPath, double atSeconds, bool quitAfter,
                        std::string& error);
bool ScreenshotTaken();

}  // namespace ws::app
