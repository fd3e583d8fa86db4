/*
 * Carries one game run from its options to an exit status. RunGame applies the options, parses the
 * script, chooses window, offscreen or headless output and loads the first scene. It then hands
 * two functions to RunMainLoop: `frame` checks the stop conditions, steps the engine and runs due
 * script steps, and `finish` prints the reports and tears everything down. Both share one Run
 * object. The setup order matters, because settings, seed and input actions must be in place
 * before the code that depends on them.
 */
#include "app/Runner.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "app/Display.h"
#include "app/FrameStats.h"
#include "app/InputActions.h"
#include "app/MainLoop.h"
#include "app/ScenarioScript.h"
#include "app/TraceHash.h"
#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/TextForms.h"
#include "platform/core/Time.h"
#include "platform/net/Downloads.h"
#include "platform/render/Graphics.h"
#include "platform/render/headless/HeadlessBackend.h"
#include "platform/scene/SceneFiles.h"

namespace fs = std::filesystem;

namespace ws::app {

namespace {

constexpr const char* kBuildListFile = "content/config/build.json";
constexpr const char* kBuildListKey = "scenes";  // the configuration value it gives

// The build list is the configuration value "scenes", which content/config/build.json
// gives ({"scenes": ["Consent", "Splash", ...]}); `--set scenes=[...]` replaces it, so a
// test can put a scene of its own at a build index. A bad value logs one error; the list
// stays empty and scenes still load by name or path.
void LoadBuildList() {
  if (!Settings::Has(kBuildListKey)) {
    Log::Warning(std::string(kBuildListFile) + ": missing; the build list is empty");
    return;
  }
  JsonParseResult parsed = ParseJson(Settings::GetString(kBuildListKey));
  std::vector<std::string> list;
  bool ok = parsed.ok() && parsed.value.isArray();
  if (ok)
    for (const Value& s : parsed.value.asArray()) {
      // One bad entry rejects the whole list; dropping only that entry would shift the build index
      // of the scenes after it.
      if (!s.isString() || s.asString().empty())
        ok = false;
      else
        list.push_back(s.asString());
    }
  if (!ok) {
    Log::Error(std::string(kBuildListFile) + ": " +
               (parsed.ok() ? "\"scenes\" is not a list of scene names" : parsed.error) +
               "; the build list is empty");
    return;
  }
  SceneManager::SetBuildList(std::move(list));
}

bool ApplySet(const std::string& entry, std::string& error) {
  // Splits at the first '=', so "a=b=c" sets a to "b=c". An empty value is accepted, an empty key
  // is not.
  size_t eq = entry.find('=');
  if (eq == std::string::npos || eq == 0)
    return error = "--set " + entry + ": expected KEY=VALUE", false;
  const std::string key = entry.substr(0, eq), value = entry.substr(eq + 1);
  // "MissionAI.LevelTime": a registered type before the dot makes it a field override.
  size_t dot = key.find('.');
  // A dotted key whose first part is no registered type falls through and becomes an ordinary
  // setting.
  if (dot != std::string::npos && TypeRegistry::Find(key.substr(0, dot))) {
    std::string why;
    if (!SceneFiles::SetFieldOverride(key, value, why))
      return error = "--set " + key + ": " + why, false;
    return true;
  }
  Settings::Set(key, value);
  return true;
}

// At most 8 digits pass, so std::stoi in RunGame can't overflow. A longer number, or "-1", is
// taken as a scene name instead.
bool IsIndex(const std::string& s) {
  return !s.empty() && s.size() < 9 && s.find_first_not_of("0123456789") == std::string::npos;
}

// The last error logged since entry `from`, for a one-line reason.
std::string LastErrorSince(size_t from) {
  const auto& h = Log::History();
  // The test compares before it decrements, so the scan goes from the newest entry down to `from`
  // itself and ends properly when `from` is 0.
  for (size_t i = h.size(); i-- > from;)
    if (h[i].level == LogLevel::Error) return h[i].text;
  return "see the log";
}

// Run times add up frame times in floats; milliseconds are what a reader wants.
std::string Count(size_t n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// For example, 1.23456 becomes 1.235.
std::string Seconds(double s) { return FormatDouble(std::round(s * 1000) / 1000) + "s"; }

void PrintSummary(std::ostream& out, const std::string& mode, const std::vector<std::string>& loads,
                  const ScriptRunner* script) {
  out << "worksite: " << mode << " run, " << Count(Time::frameCount(), "frame") << ", "
      << Seconds(Time::unscaledTime()) << " (game time " << Seconds(Time::time()) << ")\n";
  std::string list;
  for (const std::string& s : loads) list += (list.empty() ? "" : ", ") + s;
  out << "scenes loaded: " << (list.empty() ? "none" : list) << "\n";
  for (Scene* s : SceneManager::LoadedScenes()) {
    int all = 0, active = 0;
    std::vector<std::string> shown;
    constexpr size_t kShown = 12;
    for (GameObject* root : s->GetRootGameObjects())
      root->ForEachInHierarchy([&](GameObject& g) {
        // An object that is being destroyed is neither counted nor listed.
        if (g.IsDestroying()) return;
        ++all;
        active += g.activeInHierarchy() ? 1 : 0;
        // Only the listing stops at the limit; the two counts go on, and the surplus is printed
        // below as "... and N more".
        if (shown.size() >= kShown) return;
        std::string line = g.path();
        std::string types;
        // Transform is left out, so an object with nothing else shows just its path.
        for (const auto& c : g.components())
          if (&c->type() != &TypeRegistry::Of<Transform>())
            types += (types.empty() ? "" : ", ") + c->type().name;
        if (!types.empty()) line += " [" + types + "]";
        if (!g.activeInHierarchy()) line += " (inactive)";
        shown.push_back(std::move(line));
      });
    // The DontDestroyOnLoad scene is skipped while it holds nothing; other scenes are printed even
    // when empty.
    if (all == 0 && s == &SceneManager::DontDestroyOnLoadScene()) continue;
    out << "scene " << s->name;
    if (s->buildIndex >= 0) out << " (build index " << s->buildIndex << ")";
    if (s == SceneManager::GetActiveScene()) out << ", active";
    out << ": " << Count(all, "object") << ", " << active << " active\n";
    for (const std::string& line : shown) out << "  " << line << "\n";
    if (static_cast<size_t>(all) > shown.size())
      out << "  ... and " << all - shown.size() << " more\n";
  }
  int warnings = 0, errors = 0;
  for (const LogEntry& e : Log::History()) {
    warnings += e.level == LogLevel::Warning;
    errors += e.level == LogLevel::Error;
  }
  out << "log: " << Log::History().size()
      << (Log::History().size() == 1 ? " entry, " : " entries, ") << Count(warnings, "warning")
      << ", " << Count(errors, "error") << "\n";
  if (!script) return;
  const size_t failed = script->failures().size();
  out << "script " << script->script().file << ": " << script->stepsRun() << " of "
      << script->script().steps.size() << " steps run, "
      << Count(script->expectations(), "expectation") << ", ";
  if (failed == 0)
    out << "all held\n";
  else
    out << failed << (failed == 1 ? " step" : " steps") << " failed\n";
}

}  // namespace

int RunGame(const RunOptions& given, std::ostream& out, std::ostream& err) {
  // What the frames use lives here, shared with the frame loop, which may outlive
  // this call (app/MainLoop.h).
  struct Run {
    // A copy, so the frames don't depend on the caller's options object still existing.
    RunOptions o;
    std::unique_ptr<ScriptRunner> script;
    std::vector<std::string> loads;
    int framesAfterScript = 0;  // the run ends one frame after the last step
    // When the previous real-time frame began; fixed-step runs don't read it.
    std::chrono::steady_clock::time_point last;
    std::optional<FrameStats> stats;  // --frame-stats
  };
  // Both lambdas below capture this pointer by value, which keeps the Run alive for as long as
  // either of them exists.
  auto run = std::make_shared<Run>();
  run->o = given;
  RunOptions& o = run->o;
  // Can be called at any point of the setup, before or after the display opens, since CloseDisplay
  // checks for an open one. It returns the exit status so that a failed step can report and leave
  // in one statement.
  auto setupError = [&](const std::string& reason) {
    err << "worksite: " << reason << "\n";
    Engine::Reset();
    Audio::UseSilentDevice();
    CloseDisplay();
    Log::CloseFile();
    return kExitSetupError;
  };
  Engine::Reset();
  SceneFiles::Install();
  if (std::string error; !Assets::UseRoot(o.content, error)) return setupError(error);
  // Must come before Script::Load, which refuses steps whose action isn't registered.
  RegisterInputActions();
  if (!o.logFile.empty() && !Log::OpenFile(o.logFile))
    return setupError("cannot create the log file " + o.logFile);

  // Application facts, before any scene can ask for them.
  if (!o.dataDir.empty()) {
    // With an error code create_directories reports failure instead of throwing; the is_directory
    // check then decides, so a folder that already exists is fine.
    std::error_code ec;
    fs::create_directories(o.dataDir, ec);
    if (!fs::is_directory(o.dataDir))
      return setupError("cannot create the data folder " + o.dataDir);
    Application::SetDataFolder(o.dataDir);
  }
  Application::SetDevelopmentBuild(o.devBuild);
  if (!o.bundleId.empty()) Application::SetBundleIdentifier(o.bundleId);
  if (!o.platform.empty()) {
    auto p = Application::ParsePlatform(o.platform);
    if (!p) return setupError("--platform " + o.platform + ": expected android, ios or other");
    Application::SetPlatform(*p);
  }
  // Seeded before the scene loads, so random numbers drawn during loading repeat as well.
  if (o.seed) Random::InitState(*o.seed);
  for (const std::string& entry : o.sets) {
    std::string error;
    if (!ApplySet(entry, error)) return setupError(error);
  }
  Downloads::SetDefaultSettings(Downloads::ConfiguredSettings());
  // Follows the --set loop because it reads the "scenes" setting, which an entry there may have
  // replaced.
  LoadBuildList();

  std::unique_ptr<ScriptRunner>& script = run->script;
  if (!o.script.empty()) {
    Script parsed;
    std::string error;
    // Parsed before any display opens, so a bad script ends the run without a window appearing.
    if (!Script::Load(o.script, parsed, error)) return setupError(error);
    script = std::make_unique<ScriptRunner>(std::move(parsed), out);
  }

  // Window, offscreen or headless.
  std::string mode = "headless";
  // --offscreen wins over --headless and needs no display server. With neither flag, a window is
  // tried only when a server is present.
  const bool wantDisplay = o.offscreen || (!o.headless && DisplayServerPresent());
  if (wantDisplay) {
    std::string error;
    DisplayOptions d{o.offscreen, o.width, o.height, o.fullscreen};
    if (OpenDisplay(d, error)) {
      mode = o.offscreen ? "offscreen" : "window";
    } else if (o.offscreen) {
      // A requested offscreen display that fails ends the run, while a window that fails only
      // leads to a warning and a headless run.
      return setupError("--offscreen: " + error);
    } else {
      Log::Warning("No window (" + error + "); running headless");
    }
  }
  // Frames go to a backend in every mode; without a window it draws nothing.
  if (mode == "headless") Graphics::SetBackend(&HeadlessBackend::Shared());
  // Only a window is heard; headless and offscreen runs keep the silent device so they
  // repeat on any machine. Without an output device this logs one line and stays silent.
  if (mode == "window") Audio::OpenDevice();
  // At a window a player closes the sandbox's test ads; elsewhere they close themselves.
  if (mode == "window" && !Settings::Has("adsandbox.headless"))
    Settings::Set("adsandbox.headless", "false");
  // Only a window without --dt follows the real clock. Other runs advance by the same `dt` each
  // frame, 1/60 s by default, however long the frame took to compute.
  const bool realTime = mode == "window" && !o.dt;
  const double dt = o.dt ? *o.dt : 1.0 / 60.0;
  if (dt <= 0) return setupError("--dt must be more than 0");
  if (!o.screenshot.empty()) {
    std::string error;
    // The screenshot ends the run only when no script, --seconds or --frames determines its
    // length.
    const bool quitAfter = !script && !o.seconds && !o.frames;
    if (!ScheduleScreenshot(o.screenshot, o.screenshotAt, quitAfter, error))
      return setupError("--screenshot: " + error);
  }

  // The first scene.
  std::vector<std::string>& loads = run->loads;
  // Subscribed before the first load so that this load is recorded too. The callback refers to the
  // list inside Run, so it is unsubscribed both on a failed load and in `finish`, before that list
  // can go away.
  const int loadedHandle = SceneManager::sceneLoaded.Subscribe([&](Scene& s, LoadSceneMode m) {
    loads.push_back(s.name + (m == LoadSceneMode::Additive ? " (added)" : ""));
  });
  if (script) script->RunBeforeLoad();
  // Marks the current end of the log, so that the reason given for a failed load isn't an older
  // error.
  const size_t logBefore = Log::History().size();
  // No scene means build index 0, digits such as "3" mean that build index, and anything else is
  // passed on as text.
  const bool loaded = o.scene.empty()    ? SceneManager::LoadScene(0)
                      : IsIndex(o.scene) ? SceneManager::LoadScene(std::stoi(o.scene))
                                         : SceneManager::LoadScene(std::string_view(o.scene));
  if (!loaded) {
    SceneManager::sceneLoaded.Unsubscribe(loadedHandle);
    return setupError("cannot load scene " + (o.scene.empty() ? std::string("0") : o.scene) + ": " +
                      LastErrorSince(logBefore));
  }

  // Frames until the script is done, a length is reached or the game quits.
  double limit = std::numeric_limits<double>::infinity();
  // --seconds takes priority. The default length applies to headless and offscreen runs with no
  // script, --frames or screenshot; a window run without any of these goes on until the game
  // quits.
  if (o.seconds)
    limit = *o.seconds;
  else if (!script && !o.frames && mode != "window" && o.screenshot.empty())
    limit = kDefaultHeadlessSeconds;
  // Steps due at time 0 run before the first frame.
  if (script) script->RunDue(0);
  run->last = std::chrono::steady_clock::now();
  if (o.frameStats) run->stats.emplace();
  std::ostream* output = &out;
  // Captures values and the shared Run but no references to RunGame's locals, which may be gone by
  // the time a browser calls this. The stream behind `output` belongs to the caller and has to
  // outlive the loop.
  auto frame = [run, output, limit, dt, realTime] {
    Engine& engine = Engine::Get();
    const RunOptions& o = run->o;
    ScriptRunner* script = run->script.get();
    if (engine.quitRequested()) return false;
    // When a step run after frame N finishes the script, frame N+1 still runs and raises the
    // counter to 1, and the next call stops here. The last step's effects thus get one frame to
    // take place.
    if (script && script->finished() && run->framesAfterScript >= 1) return false;
    if (o.frames && Time::frameCount() >= *o.frames) return false;
    // The small margin keeps a time sum that lands just under the limit from costing an extra
    // frame. With no limit, infinity minus the margin is still infinity, so this never stops the
    // run.
    if (Time::unscaledTime() >= limit - 1e-9) return false;
    double frameTime = dt;
    if (realTime) {
      auto now = std::chrono::steady_clock::now();
      // The first frame has no predecessor to measure from, so it takes `dt`.
      frameTime =
          Time::frameCount() == 0 ? dt : std::chrono::duration<double>(now - run->last).count();
      run->last = now;
    }
    // Only RunFrame is timed; the download wait and the script steps below stay out of the
    // statistics.
    const auto frameStart = std::chrono::steady_clock::now();
    engine.RunFrame(static_cast<float>(frameTime));
    if (run->stats)
      run->stats->Add(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
    // Holds the run between frames until downloads finish, so that the frame in which a result
    // arrives depends less on network speed. A timeout is only reported, and the run continues.
    if (o.netSync && Downloads::runningCount() > 0 && !Downloads::WaitAll(kNetSyncSeconds))
      *output << "worksite: --net-sync: downloads still running after " << Seconds(kNetSyncSeconds)
              << " at frame " << Time::frameCount() << "\n";
    if (!script) return true;
    if (script->finished())
      ++run->framesAfterScript;
    else
      script->RunDue(Time::unscaledTime());
    return true;
  };
  auto finish = [run, output, mode, loadedHandle] {
    Engine& engine = Engine::Get();
    const RunOptions& o = run->o;
    ScriptRunner* script = run->script.get();
    std::ostream& out = *output;
    // The loop may end early through a quit, --frames or --seconds. Reporting this before the
    // summary and the `failed` check lets both include whatever it adds to the failures.
    if (script && !script->finished())
      script->ReportUnreached(engine.quitRequested()
                                  ? "the game quit at " + Seconds(Time::unscaledTime())
                                  : "the run ended at " + Seconds(Time::unscaledTime()));
    if (!o.screenshot.empty() && !ScreenshotTaken())
      out << "worksite: no screenshot was taken (" << o.screenshot << ")\n";
    SceneManager::sceneLoaded.Unsubscribe(loadedHandle);

    // The reports read the scenes, log and clock, so they come before Engine::Reset.
    PrintSummary(out, mode, run->loads, script);
    if (run->stats) run->stats->Print(out, mode != "headless");
    if (o.traceHash || !o.traceDump.empty()) {
      std::string dump;
      // The dump text is requested only when a file was named for it; the hash is computed for
      // either option.
      const uint64_t hash = TraceHash(o.traceDump.empty() ? nullptr : &dump);
      if (o.traceHash) out << "trace hash: " << TraceHashText(hash) << "\n";
      if (!o.traceDump.empty()) std::ofstream(o.traceDump, std::ios::binary) << dump;
    }
    // Worked out before the teardown, because it asks the script and the display for results.
    const bool failed =
        (script && !script->failures().empty()) || (!o.screenshot.empty() && !ScreenshotTaken());
    Engine::Reset();
    Audio::UseSilentDevice();  // the output closes with the window
    CloseDisplay();
    Log::CloseFile();
    out.flush();
    return failed ? kExitFailed : kExitOk;
  };
  return RunMainLoop(frame, finish, mode == "window");
}

}  // namespace ws::app
