// The window backend as the runner sees it: opening an SDL window (or SDL's offscreen
// driver with a real GL context, for screenshots without a display), drawing each
// frame with the GL renderer, pumping window events, fullscreen, and screenshots.
//
// Opening installs the renderer as the Graphics backend and keeps Screen at the
// drawable size. Events are pumped once per frame in the Input phase (before any
// other Input hook that was added later); each one goes to the event sinks and is
// kept in FrameEvents() until the next pump. F11 and Alt+Return toggle fullscreen;
// closing the window asks the engine to quit. While a window (not offscreen) is open,
// links the game opens (Application::OpenURL) go to the desktop's browser.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/sdl/InputEvent.h"

namespace ws {

struct WindowOptions {
  bool offscreen = false;  // SDL's offscreen driver: no display needed, GL still real
  int width = 1280;        // pixels
  int height = 720;        // pixels
  std::string title = "Worksite";
  bool fullscreen = false;  // desktop-sized fullscreen
  bool vsync = true;        // ignored offscreen
  bool preferGles = true;   // try OpenGL ES 3.0 before desktop GL 3.3 core
};

namespace RenderApp {

// Returns false with `error` set (and logs it) when SDL, the context or the renderer
// cannot start; the engine then stays headless.
bool OpenWindow(const WindowOptions& options, std::string* error = nullptr);
void CloseWindow();
bool isOpen();
bool offscreen();
// "llvmpipe (LLVM 15.0.6, 256 bits) | OpenGL ES 3.2 Mesa 22.3.6", or "" when closed.
std::string rendererDescription();

void SetFullscreen(bool on);
bool fullscreen();

// Draws the scene as it is now (with the last frame's UI) and returns its pixels, or
// writes them as a PNG. Both fail (nullptr / false, with a log line) without a window.
TexturePtr Capture();
bool Screenshot(const std::string& pngPath);
// Takes a screenshot at the end of the first frame whose unscaled time reaches
// `atSeconds`, then asks the engine to quit when `quitAfter` is set.
void ScheduleScreenshot(const std::string& pngPath, float atSeconds, bool quitAfter = true);
// True once a scheduled screenshot was written.
bool scheduledScreenshotTaken();

// ---- Events ----
using EventSink = std::function<void(const InputEvent&)>;
int AddEventSink(EventSink sink);
void RemoveEventSink(int handle);
// The events of the current frame, in arrival order.
const std::vector<InputEvent>& FrameEvents();
// Pumps the window now (the Input phase does it every frame).
void PumpEvents();

// Blocks until the GPU has finished the frame's work (benchmarks).
void FinishGpu();

}  // namespace RenderApp

}  // namespace ws
