#include "app/Display.h"

#include <cstdlib>

#ifdef WORKSITE_HAS_SDL
#include "platform/sdl/RenderApp.h"
#endif

namespace ws::app {

bool DisplayServerPresent() {
#if defined(__EMSCRIPTEN__)
  return true;  // a browser page always has its canvas
#endif
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

#ifdef WORKSITE_HAS_SDL

bool HasDisplayBackend() { return true; }

bool OpenDisplay(const DisplayOptions& options, std::string& error) {
  WindowOptions w;
  w.offscreen = options.offscreen;
  w.width = options.width;
  w.height = options.height;
  w.fullscreen = options.fullscreen;
  return RenderApp::OpenWindow(w, &error);
}

void CloseDisplay() {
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

#else  // no window backend in this build

bool HasDisplayBackend() { return false; }
bool OpenDisplay(const DisplayOptions&, std::string& error) {
  error = "this build has no window backend";
  return false;
}
void CloseDisplay() {}
std::string DisplayDescription() { return {}; }
bool ScheduleScreenshot(const std::string&, double, bool, std::string& error) {
  error = "this build has no window backend, so no screenshots";
  return false;
}
bool ScreenshotTaken() { return false; }

#endif

}  // namespace ws::app
