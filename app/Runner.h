// The `worksite` run: sets the engine up from the command line, loads the first
// scene, runs frames (window, offscreen or headless), plays a scenario script, and
// prints what happened. docs/cli.md lists the options; docs/scripts.md the scripts.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ws::app {

// Exit statuses.
inline constexpr int kExitOk = 0;          // the run ended and every expectation held
inline constexpr int kExitFailed = 1;      // an expectation failed or a step could not be done
inline constexpr int kExitSetupError = 2;  // bad options, script or first scene

struct RunOptions {
  bool headless = false;   // no window even when a display exists
  bool offscreen = false;  // SDL's offscreen driver with a real GL context
  bool fullscreen = false;
  int width = 1280, height = 720;  // window pixels
  std::string scene;               // name, build index or file path; empty: build index 0
  std::string script;              // scenario script file
  std::optional<double> seconds;   // run length in unscaled seconds
  std::optional<int64_t> frames;   // run length in frames
  std::optional<double> dt;        // fixed frame time in seconds (default 1/60 without a window)
  std::string dataDir;
  std::string content;  // content folder; empty: found from the executable (platform/core/Assets.h)
  bool devBuild = false;
  std::string bundleId;
  std::string platform;           // android | ios | other
  std::vector<std::string> sets;  // KEY=VALUE
  std::string logFile;
  std::optional<uint32_t> seed;
  std::string screenshot;  // PNG written at `screenshotAt`
  double screenshotAt = 0;
  bool netSync = false;    // each frame first waits for the downloads running (repeatable runs)
  bool traceHash = false;  // print the hash of the final state (TraceHash.h)
  std::string traceDump;   // write the hashed final state to this file
  bool frameStats =
      false;  // print frame-time percentiles and draw counts at the end (FrameStats.h)
};

// --net-sync waits at most this long, in real time, at one frame.
inline constexpr double kNetSyncSeconds = 30;

// Runs and returns the exit status. The summary, dumps and failures go to `out`;
// a setup error is one line on `err`.
int RunGame(const RunOptions& options, std::ostream& out, std::ostream& err);

// Headless runs without a script or a length last this long.
inline constexpr double kDefaultHeadlessSeconds = 10;

}  // namespace ws::app
