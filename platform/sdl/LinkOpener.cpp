/*
 * Passes the link to SDL and, on failure, returns SDL's error text.
 */
#include "platform/sdl/LinkOpener.h"

#include <SDL.h>

namespace ws::detail {

bool OpenLink(const std::string& url, std::string& error) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  error = SDL_GetError();
  return false;
}

}  // namespace ws::detail
