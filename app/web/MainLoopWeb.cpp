// The browser's frame loop: one frame per animation frame (the browser paces it to
// the display), or for a run that draws nothing one frame per turn of the browser's
// event loop; ended by cancelling the loop once `frame` returns false.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <utility>

#include "app/MainLoop.h"

namespace ws::app {

namespace {
struct Loop {
  std::function<bool()> frame;
  std::function<int()> finish;
};

bool loopStarted = false;

// The page reads the end of the run from here (tests, the loading screen).
void TellPage(int status) {
  EM_ASM(
      {
        if (Module.onGameEnd) Module.onGameEnd($0);
      },
      status);
}

void Step(void* user) {
  auto* loop = static_cast<Loop*>(user);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  const int code = loop->finish();
  std::fflush(stdout);
  TellPage(code);
  delete loop;
}
}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish, bool paced) {
  loopStarted = true;
  auto* loop = new Loop{std::move(frame), std::move(finish)};
  // 0 frames per second: on the browser's animation frames. Returns at once.
  emscripten_set_main_loop_arg(&Step, loop, 0, 0);
  if (!paced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  return 0;
}

int LeaveMain(int status) {
  if (!loopStarted) {
    std::fflush(stdout);
    TellPage(status);
  }
  return status;
}

}  // namespace ws::app
