// Scenario scripts: a JSON object {"steps": [...]}, each step an "at" time (seconds of
// unscaled run time since the start) and one action. docs/scripts.md describes every
// action; facilities add their own through platform/core/ScriptActions.h.
//
// A script is checked whole when it is read (unknown actions and keys, missing or
// ill-typed values, bad field paths), so a typo fails before the run starts. While the
// run goes, a step that fails prints one line
//     FAILED at <t>s: <what>: <why>         e.g. "expected 2, got 1"
// and the run goes on, so one run reports every failure.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace ws::app {

struct ScriptStep {
  int number = 0;  // position in the file, from 1
  double at = 0;   // unscaled seconds since the start
  std::string action;
  Value body;  // the whole step
};

struct Script {
  std::string file;
  std::vector<ScriptStep> steps;  // in time order; steps of one time keep file order

  // Messages start with the file and the step: "run.json: step 3: ...".
  static bool Parse(std::string_view text, const std::string& file, Script& out,
                    std::string& error);
  static bool Load(const std::string& path, Script& out, std::string& error);
};

// Every action name a step may use: the built-in ones and the registered ones.
std::vector<std::string> ScriptActionNames();

// Runs a script's steps as their time comes.
class ScriptRunner {
 public:
  ScriptRunner(Script script, std::ostream& out);

  // Runs the steps at time 0 at the head of the script that need no scene (preferences,
  // save files, statics and time), so that the first scene wakes up seeing them.
  void RunBeforeLoad();
  // Runs every step due at `now` (unscaled seconds since the start), in order.
  void RunDue(double now);
  bool finished() const { return next_ >= script_.steps.size(); }
  // The run ends before the last steps: every expectation left counts as failed.
  void ReportUnreached(const std::string& why);

  int stepsRun() const { return stepsRun_; }
  int expectations() const { return expectations_; }
  // Failed expectations and steps that could not be done.
  const std::vector<std::string>& failures() const { return failures_; }
  const Script& script() const { return script_; }

 private:
  void Run(const ScriptStep& step);

  Script script_;
  std::ostream& out_;
  size_t next_ = 0;
  int stepsRun_ = 0;
  int expectations_ = 0;
  std::vector<std::string> failures_;
};

}  // namespace ws::app
