/*
 * Connects the runner to RenderApp: it tells whether a window is worth trying, opens and closes
 * the display, and passes on a screenshot request, which is refused until a display is open.
 */
#include "app/Display.h"

#include <cstdlib>

#include "platform/sdl/RenderApp.h"

namespace ws::app {

bool DisplayServerPresent() {
#if defined(__EMSCRIPTEN__)
  return true;  // a browser page always has its canvas
#endif
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

bool OpenDisplay(const DisplayOptions& options, std::string& error) {
  WindowOptions w;
  w.offscreen = options.offscreen;
  w.width = options.width;
  w.height = options.height;
  w.fullscreen = options.fullscreen;
  return RenderApp::OpenWindow(w, &error);
}

void CloseDisplay() {
  // Closing without an open display does nothing, which lets RunGame's setup-error path call this
  // at any stage.
  if (RenderApp::isOpen()) RenderApp::CloseWindow();
}

std::string DisplayDescription() { return RenderApp::rendererDescription(); }

bool ScheduleScreenshot(const std::string& pngPath, double atSeconds, bool quitAfter,
                        std::string& error) {
  if (!RenderApp::isOpen()) return error = "a screenshot needs a window or --offscreen", false;
  RenderApp::ScheduleScreenshot(pngPath, static_cast<float>(atSeconds), quitAfter);
  return true;
}

bool ScreenshotTaken() { return RenderApp::scheduledScreenshotTaken(); }

}  // namespace ws::app
