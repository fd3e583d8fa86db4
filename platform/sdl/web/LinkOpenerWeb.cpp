// A link opens in a new tab with no handle back to the game's page ("noopener"), so the
// page it shows can neither script nor navigate the game. Only http and https links
// are opened: a store link ("market://") has no meaning in a browser, and any other
// scheme could run in the page.
#include <emscripten/emscripten.h>

#include <cctype>

#include "platform/sdl/LinkOpener.h"

namespace ws::detail {

namespace {
bool WebLink(const std::string& url) {
  std::string head;
  for (char c : url.substr(0, 8))
    head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}
}  // namespace

bool OpenLink(const std::string& url, std::string& error) {
  if (!WebLink(url)) {
    error = "a browser page opens only http and https links";
    return false;
  }
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  return true;
}

}  // namespace ws::detail
