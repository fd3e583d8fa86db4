#include "platform/sdl/RenderApp.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SoftwareRasteriser.h"
#include "platform/render/FrameInput.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"
#include "platform/sdl/KeyNames.h"
#include "platform/sdl/LinkOpener.h"
#include "platform/sdl/WindowSystemSize.h"

namespace ws {

namespace {

// Draws with the GL renderer and presents through SDL.
class SdlBackend final : public RenderBackend {
 public:
  GlRenderer renderer;
  SDL_Window* window = nullptr;
  void DrawFrame(const FrameRequest& request) override;
  TexturePtr Capture(const FrameRequest& request) override {
    const FrameInput& frame = request.Build();
    renderer.Draw(frame);
    return renderer.ReadPixels(frame.windowWidth, frame.windowHeight);
  }
};

struct AppState {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<SdlBackend> backend;
  bool offscreen = false;
  bool hooksAdded = false;
  bool urlOpenerSet = false;  // links go to the desktop's browser while the window is open
  std::vector<InputEvent> frameEvents;
  std::map<int, RenderApp::EventSink> sinks;
  int nextSink = 1;
  std::map<int64_t, Vector2> lastPointer;  // per pointer id, for move deltas
  // SDL's finger ids (any 64-bit value on some systems) to the UI's small pointer ids:
  // the lowest free one from 0 while the finger is down, as touches are numbered.
  std::map<SDL_FingerID, int> fingers;
  // Scheduled screenshot.
  std::string shotPath;
  float shotAt = 0;
  bool shotQuit = false;
  bool shotPending = false;
  bool shotTaken = false;
};

AppState& State() {
  static AppState s;
  return s;
}

// The drawing surface: the window system's size of the window where known (X11 has no
// high-DPI scaling, so its size is the drawable's), else SDL's drawable size.
void UpdateScreenSize() {
  AppState& s = State();
  int w = 0, h = 0;
  if (!detail::WindowSystemSize(s.window, w, h)) SDL_GL_GetDrawableSize(s.window, &w, &h);
  // The game is made for a phone held in landscape ("orientation" of the build
  // settings); a portrait window letterboxes it unless the setting says "any".
  Screen::SetWindowSize(w, h, Settings::GetString("orientation", "landscape") != "any");
}

// "1280x720", or "720x1280 (game 720x405 letterboxed)" when the game is a band in it.
std::string SizeText() {
  const bool band =
      Screen::windowWidth() != Screen::width() || Screen::windowHeight() != Screen::height();
  return std::to_string(Screen::windowWidth()) + "x" + std::to_string(Screen::windowHeight()) +
         (band ? " (game " + std::to_string(Screen::width()) + "x" +
                     std::to_string(Screen::height()) + " letterboxed)"
               : std::string());
}

bool WriteShot(const TexturePtr& shot, const std::string& path) {
  if (!shot) return false;
  if (!shot->SavePng(path)) {
    Log::Error("Screenshot: cannot write " + path);
    return false;
  }
  Log::Info("Screenshot: wrote " + path + " (" + std::to_string(shot->width()) + "x" +
            std::to_string(shot->height()) + ")");
  return true;
}

void SdlBackend::DrawFrame(const FrameRequest& request) {
  const FrameInput& frame = request.Build();
  renderer.Draw(frame);
  AppState& s = State();
  // A scheduled screenshot is read back before the buffers swap.
  if (s.shotPending && Time::unscaledTime() >= s.shotAt) {
    s.shotPending = false;
    s.shotTaken = WriteShot(renderer.ReadPixels(frame.windowWidth, frame.windowHeight), s.shotPath);
    if (s.shotQuit) Engine::Get().RequestQuit();
  }
  SDL_GL_SwapWindow(window);
  renderer.EndFrame();
}

void Dispatch(InputEvent e) {
  AppState& s = State();
  s.frameEvents.push_back(e);
  auto sinks = s.sinks;  // a sink may remove itself
  for (auto& [id, sink] : sinks) sink(s.frameEvents.back());
}

// Window pixels from the top-left as screen pixels (bottom-left origin, letterbox bars
// taken off).
Vector2 FromTop(float x, float y) {
  return Screen::WindowToScreen({x, static_cast<float>(Screen::windowHeight()) - y});
}

// Mouse coordinates are in window points; the drawable may be larger (high-DPI).
Vector2 MousePixels(int x, int y) {
  AppState& s = State();
  int ww = 1, wh = 1;
  SDL_GetWindowSize(s.window, &ww, &wh);
  detail::WindowSystemSize(s.window, ww, wh);
  float sx = static_cast<float>(Screen::windowWidth()) / std::max(ww, 1);
  float sy = static_cast<float>(Screen::windowHeight()) / std::max(wh, 1);
  return FromTop(x * sx, y * sy);
}

void PointerEvent(InputEventType type, int64_t id, int button, bool pressed, Vector2 pos) {
  AppState& s = State();
  InputEvent e;
  e.type = type;
  e.pointerId = static_cast<int>(id);
  e.button = button;
  e.pressed = pressed;
  e.position = pos;
  auto it = s.lastPointer.find(id);
  if (type == InputEventType::PointerMove && it != s.lastPointer.end()) e.delta = pos - it->second;
  if (type == InputEventType::PointerUp && id >= 0)
    s.lastPointer.erase(id);
  else
    s.lastPointer[id] = pos;
  Dispatch(e);
}

void Translate(const SDL_Event& ev) {
  AppState& s = State();
  switch (ev.type) {
    case SDL_QUIT: {
      InputEvent e;
      e.type = InputEventType::Quit;
      Dispatch(e);
      Engine::Get().RequestQuit();
      break;
    }
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        UpdateScreenSize();
        Log::Info("Window: resized to " + SizeText());
        InputEvent e;
        e.type = InputEventType::Resize;
        e.width = Screen::width();
        e.height = Screen::height();
        Dispatch(e);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = ev.type == SDL_KEYDOWN;
      SDL_Keycode code = ev.key.keysym.sym;
      if (down && !ev.key.repeat &&
          (code == SDLK_F11 || (code == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT)))) {
        RenderApp::SetFullscreen(!RenderApp::fullscreen());
      }
      InputEvent e;
      e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
      e.key = detail::KeyName(code);
      e.repeat = ev.key.repeat != 0;
      Dispatch(e);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID) break;  // the touch itself is reported
      PointerEvent(
          ev.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp,
          -1, ev.button.button, ev.type == SDL_MOUSEBUTTONDOWN,
          MousePixels(ev.button.x, ev.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      PointerEvent(InputEventType::PointerMove, -1, 0, ev.motion.state != 0,
                   MousePixels(ev.motion.x, ev.motion.y));
      break;
    case SDL_MOUSEWHEEL: {
      InputEvent e;
      e.type = InputEventType::Wheel;
      e.delta = {static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)};
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      e.position = MousePixels(mx, my);
      Dispatch(e);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      InputEventType type = ev.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                            : ev.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                      : InputEventType::PointerMove;
      // Finger positions are normalised to the window, top-left origin.
      Vector2 pos =
          FromTop(ev.tfinger.x * Screen::windowWidth(), ev.tfinger.y * Screen::windowHeight());
      auto it = s.fingers.find(ev.tfinger.fingerId);
      if (it == s.fingers.end()) {
        if (type != InputEventType::PointerDown) break;  // went down before the window saw it
        int id = 0;
        while (std::any_of(s.fingers.begin(), s.fingers.end(),
                           [id](const auto& f) { return f.second == id; }))
          ++id;
        it = s.fingers.emplace(ev.tfinger.fingerId, id).first;
      }
      const int pointer = it->second;
      if (type == InputEventType::PointerUp) s.fingers.erase(it);
      PointerEvent(type, pointer, 1, type != InputEventType::PointerUp, pos);
      break;
    }
    default:
      break;
  }
}

void AddHooks() {
  Engine::Get().AddHook(FramePhase::Input, [] { RenderApp::PumpEvents(); });
  Graphics::SetBackend(State().backend.get());
}

}  // namespace

namespace RenderApp {

bool OpenWindow(const WindowOptions& options, std::string* error) {
  AppState& s = State();
  auto fail = [&](const std::string& why) {
    Log::Error("Window: " + why);
    if (error) *error = why;
    CloseWindow();
    return false;
  };
  if (s.window) CloseWindow();
  s.offscreen = options.offscreen;
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("cannot start video: ") + SDL_GetError());

  const int rasterThreads = gl::PrepareSoftwareRasteriser();
  // Ask for OpenGL ES 3.0 first, then desktop GL 3.3 core; both run the same shaders.
  int profiles[2][3] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0}, {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}};
  if (!options.preferGles) std::swap(profiles[0], profiles[1]);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string why;
  for (const auto& p : profiles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p[0]);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p[1]);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p[2]);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!s.window) {
      why = std::string("cannot create window: ") + SDL_GetError();
      continue;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context) break;
    why = std::string("cannot create GL context: ") + SDL_GetError();
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
  }
  if (!s.context) return fail(why);
  SDL_GL_MakeCurrent(s.window, s.context);
  if (!options.offscreen) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

  s.backend = std::make_unique<SdlBackend>();
  s.backend->window = s.window;
  if (!s.backend->renderer.Initialize(&why)) return fail(why);
  UpdateScreenSize();
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(s.window), &ddpi, nullptr, nullptr) == 0)
    Screen::SetDpi(ddpi);

  if (!s.hooksAdded) {
    s.hooksAdded = true;
    // Engine::Reset drops every hook; the window keeps pumping and drawing.
    Engine::AddResetHook([] {
      if (State().window) AddHooks();
    });
  }
  AddHooks();
  if (!options.offscreen) {
    // A player at a window expects the privacy policy or a store page to open.
    Application::SetUrlOpener([](const std::string& url) {
      Log::Info("Open URL: " + url);
      std::string error;
      if (detail::OpenLink(url, error)) return true;
      Log::Warning("Open URL: " + url + ": " + error);
      return false;
    });
    s.urlOpenerSet = true;
  }
  std::string pace;
  if (s.backend->renderer.drawsEachFrameThrough())
    pace = "; software rasteriser: each frame drawn through" +
           (rasterThreads ? ", " + std::to_string(rasterThreads) + " drawing threads" : "");
  Log::Info("Window: " + SizeText() + (options.offscreen ? " offscreen, " : ", ") +
            s.backend->renderer.description() + pace);
  return true;
}

void CloseWindow() {
  AppState& s = State();
  if (s.urlOpenerSet) Application::SetUrlOpener(nullptr);
  s.urlOpenerSet = false;
  if (Graphics::backend() == s.backend.get()) Graphics::SetBackend(nullptr);  // headless again
  if (s.backend && s.context) {
    SDL_GL_MakeCurrent(s.window, s.context);
    s.backend->renderer.Shutdown();
  }
  s.backend.reset();
  if (s.context) SDL_GL_DeleteContext(s.context);
  if (s.window) SDL_DestroyWindow(s.window);
  s.context = nullptr;
  s.window = nullptr;
  s.frameEvents.clear();
  s.lastPointer.clear();
  s.fingers.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool isOpen() { return State().window != nullptr; }
bool offscreen() { return State().window && State().offscreen; }

std::string rendererDescription() {
  AppState& s = State();
  return s.backend ? s.backend->renderer.description() : std::string();
}

void SetFullscreen(bool on) {
  AppState& s = State();
  if (!s.window || s.offscreen) return;
  SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // The size is read again when the window reports its resize (SIZE_CHANGED), not now:
  // the window system may not have resized the window yet, or may never do so.
}

bool fullscreen() {
  AppState& s = State();
  return s.window && (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

TexturePtr Capture() {
  if (!State().window) {
    Log::Error("Screenshot: no window is open (start with --offscreen or a window)");
    return nullptr;
  }
  return Graphics::CaptureNow();
}

bool Screenshot(const std::string& path) { return WriteShot(Capture(), path); }

void ScheduleScreenshot(const std::string& path, float atSeconds, bool quitAfter) {
  AppState& s = State();
  if (!s.window) Log::Error("Screenshot: no window is open; " + path + " will not be written");
  s.shotPath = path;
  s.shotAt = atSeconds;
  s.shotQuit = quitAfter;
  s.shotPending = true;
  s.shotTaken = false;
}

bool scheduledScreenshotTaken() { return State().shotTaken; }

int AddEventSink(EventSink sink) {
  AppState& s = State();
  int id = s.nextSink++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void RemoveEventSink(int handle) { State().sinks.erase(handle); }

const std::vector<InputEvent>& FrameEvents() { return State().frameEvents; }

void PumpEvents() {
  AppState& s = State();
  s.frameEvents.clear();
  if (!s.window) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) Translate(ev);
}

void FinishGpu() {
  if (State().backend) State().backend->renderer.Finish();
}

}  // namespace RenderApp

}  // namespace ws
