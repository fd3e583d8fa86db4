// Private to platform/sdl: hands a link that the game accepted (Application::OpenURL)
// to the system. A desktop opens it in its browser (LinkOpener.cpp); a browser page
// opens http and https links in a new tab, cut off from the game's page, and refuses
// any other scheme (web/LinkOpenerWeb.cpp). The link is never passed through a shell.
#pragma once

#include <string>

namespace ws::detail {

// True when the link was handed on; false with `error` set to why not.
bool OpenLink(const std::string& url, std::string& error);

}  // namespace ws::detail
