/*
 * Runs frames back to back until one returns false, then finishes.
 */
#include "app/MainLoop.h"

namespace ws::app {

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish, bool) {
  while (frame()) {
  }
  return finish();
}

int LeaveMain(int status) { return status; }

}  // namespace ws::app
