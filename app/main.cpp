// worksite: the game. Opens a window when a display is present (otherwise runs
// headless), loads the first scene of the build list or --scene, and runs until the
// game quits, a run length is reached or a scenario script is done.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/AdsCommands.h"
#include "app/MainLoop.h"
#include "app/Runner.h"
#include "app/ValidateCommand.h"
#include "platform/adlib/sandbox/SandboxBackends.h"

// Installs the ad backends, hands the ads and validate commands to their own runners, and
// otherwise parses the game's options into o and runs the game with them.
int main(int argc, char** argv) {
  // The ad services this build runs with: the sandboxes, for every command (a phone
  // build installs its bindings of the real libraries here instead).
  ws::InstallSandboxBackends();
  // Both commands are recognised before the game's parser exists, because it declares no
  // positional arguments and would reject their names as extras.
  if (ws::app::IsAdsCommand(argc, argv))
    return ws::app::RunAdsCommand(argc, argv, std::cout, std::cerr);
  if (ws::app::IsValidateCommand(argc, argv))
    return ws::app::RunValidateCommand(argc, argv, std::cout, std::cerr);
  // The parser writes straight into the fields of o, so o has to outlive the parse; an option not
  // given leaves its field at the RunOptions default.
  ws::app::RunOptions o;
  CLI::App cli{"Worksite: the game, its headless runner and scenario scripts (see docs/cli.md)",
               "worksite"};
  cli.add_flag("--headless", o.headless,
               "No window, renderer or audio device, even with a display");
  cli.add_flag("--offscreen", o.offscreen,
               "Draw with a real GL context but no window (screenshots)");
  cli.add_option("--scene", o.scene,
                 "First scene: build-list name, build index or file path (default: index 0)");
  cli.add_option("--script", o.script, "Scenario script to play (docs/scripts.md)");
  auto* seconds = cli.add_option("--seconds", o.seconds, "Run length in seconds of unscaled time");
  // A run has one length: giving --frames together with --seconds is a parse error and ends in the
  // setup status below.
  cli.add_option("--frames", o.frames, "Run length in frames")->excludes(seconds);
  cli.add_option("--dt", o.dt, "Fixed frame time in seconds (default 1/60 without a window)");
  cli.add_option("--data-dir", o.dataDir, "User data folder (save store, preferences)");
  cli.add_option("--content", o.content,
                 "Content folder (scenes, templates, config, sounds, textures); default: "
                 "content/ beside the executable, ../share/worksite/content, or the source tree");
  cli.add_flag("--dev-build", o.devBuild, "Report a development build");
  cli.add_option("--bundle-id", o.bundleId, "Application bundle identifier");
  cli.add_option("--platform", o.platform, "Platform to report: android, ios or other");
  // An option that fills a list would also swallow the bare words after its value; this limits
  // each --set to one, and repeating it adds more: --set a=1 --set b=2 yields two entries.
  cli.add_option("--set", o.sets,
                 "KEY=VALUE: a configuration value, or Component.field=VALUE for every instance")
      ->allow_extra_args(false);
  cli.add_option("--log", o.logFile, "Write every log entry verbatim to FILE");
  cli.add_option("--seed", o.seed, "Seed of the engine's random numbers");
  cli.add_option("--screenshot", o.screenshot,
                 "Write a PNG of the frame at --at seconds (window or --offscreen)");
  cli.add_option("--at", o.screenshotAt,
                 "When to take the --screenshot, in unscaled seconds (default 0)");
  cli.add_option("--width", o.width, "Window width in pixels (default 1280)");
  cli.add_option("--height", o.height, "Window height in pixels (default 720)");
  cli.add_flag("--fullscreen", o.fullscreen, "Desktop-sized fullscreen window");
  cli.add_flag(
      "--net-sync", o.netSync,
      "Each frame waits for the downloads started before it: a run with servers is repeatable");
  cli.add_flag("--trace-hash", o.traceHash,
               "Print a hash of every object's pose and every component's fields at the end");
  cli.add_flag("--frame-stats", o.frameStats,
               "At the end, print frame-time percentiles, draw calls and triangles per frame and "
               "shadow-map redraws");
  cli.add_option("--trace-dump", o.traceDump,
                 "Write the state --trace-hash hashes to FILE, one line per part");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help also arrives as an exception, with exit code 0; cli.exit prints the text and returns
    // the status.
    if (e.get_exit_code() == 0) return cli.exit(e);  // --help
    std::cerr << "worksite: " << e.what() << " (see --help)\n";
    return ws::app::LeaveMain(ws::app::kExitSetupError);
  }
  // LeaveMain passes the status through. In the browser build it also flushes stdout and tells the
  // page, unless a frame loop was started: RunMainLoop returns at once there, and the page hears
  // the status when the loop ends.
  return ws::app::LeaveMain(ws::app::RunGame(o, std::cout, std::cerr));
}
