/*
 * Asks the X server for a window's current width and height, and answers false in builds without
 * X11 or when SDL runs on another video driver.
 */
#include "platform/sdl/WindowSystemSize.h"

#include <SDL.h>
#include <SDL_syswm.h>
#ifdef WORKSITE_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace ws::detail {

bool WindowSystemSize(SDL_Window* window, int& w, int& h) {
#ifdef WORKSITE_HAVE_X11
  SDL_SysWMinfo info;
  // SDL reads this version to learn the caller's struct layout, so it must be set before the
  // query.
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes a;
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
      w = a.width;
      h = a.height;
      return true;
    }
  }
#else
  (void)window, (void)w, (void)h;
#endif
  return false;
}

}  // namespace ws::detail
