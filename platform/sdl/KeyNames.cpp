/*
 * Maps an SDL key code to the engine's key name: letters, digits and F1 to F12 are computed from
 * their place in a consecutive range, a switch names other known keys, and SDL's own name serves
 * for the rest.
 */
#include "platform/sdl/KeyNames.h"

#include <SDL.h>

namespace ws::detail {

std::string KeyName(int code) {
  // SDL's letter codes are the lower-case ones: SDLK_c is 2 past SDLK_a and gives "C".
  if (code >= SDLK_a && code <= SDLK_z)
    return std::string(1, static_cast<char>('A' + (code - SDLK_a)));
  if (code >= SDLK_0 && code <= SDLK_9) {
    std::string name = "Alpha";
    name += static_cast<char>('0' + (code - SDLK_0));
    return name;
  }
  if (code >= SDLK_F1 && code <= SDLK_F12) {
    std::string name = "F";
    // SDLK_F5 is 4 past SDLK_F1, so adding 1 gives "F5".
    name += std::to_string(code - SDLK_F1 + 1);
    return name;
  }
  switch (code) {
    case SDLK_SPACE:
      return "Space";
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_RETURN:
      return "Return";
    case SDLK_KP_ENTER:
      return "KeypadEnter";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_TAB:
      return "Tab";
    case SDLK_UP:
      return "UpArrow";
    case SDLK_DOWN:
      return "DownArrow";
    case SDLK_LEFT:
      return "LeftArrow";
    case SDLK_RIGHT:
      return "RightArrow";
    case SDLK_LSHIFT:
      return "LeftShift";
    case SDLK_RSHIFT:
      return "RightShift";
    case SDLK_LCTRL:
      return "LeftControl";
    case SDLK_RCTRL:
      return "RightControl";
    case SDLK_LALT:
      return "LeftAlt";
    case SDLK_RALT:
      return "RightAlt";
    case SDLK_DELETE:
      return "Delete";
    case SDLK_HOME:
      return "Home";
    case SDLK_END:
      return "End";
    case SDLK_PAGEUP:
      return "PageUp";
    case SDLK_PAGEDOWN:
      return "PageDown";
    default:
      break;
  }
  // SDL gives an empty string for a key without a name. The returned std::string copies the text
  // out of SDL's buffer.
  const char* name = SDL_GetKeyName(code);
  return name && *name ? name : "Unknown";
}

}  // namespace ws::detail
