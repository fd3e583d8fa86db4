// A typewriter: writes `message` into a text element one character (UTF-8 code
// point) at a time, waiting a frame and then letterPause seconds after each. A second
// typing on the same element does not stop the first; both append.
#pragma once

#include <algorithm>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace ws {

class PelmoAutoType : public Component {
 public:
  float letterPause = 0.2f;  // seconds of game time after each character
  std::string message;       // the text being typed

  // Empties `txt` and starts typing `messg` into it.
  void typeText(Text* txt, const std::string& messg);
  Routine TypeText(Text* txt);

  static void Reflect(TypeBuilder<PelmoAutoType>& t);
};

}  // namespace ws
