// Internal: key identifiers of the engine for SDL key codes (passed as int so this
// header stays free of SDL).
#pragma once

#include <string>

namespace ws::detail {
std::string KeyName(int sdlKeycode);
}
