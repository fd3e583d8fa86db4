#include "app/MainLoop.h"

namespace ws::app {

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
}

}  // namespace ws::app
