/*
 * Runs scenario scripts against a small test world and compares failures, counters and printed
 * text with what is expected. A script first goes through Parse, which rejects mistakes with the
 * file name and the step concerned, and puts the steps in time order. A ScriptRunner then takes
 * the script: RunBeforeLoad runs leading steps that need no scene, and RunDue runs those whose
 * time has come. A failed step adds a line to the failures and to the output stream, and later
 * steps still run.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScenarioScript.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/SaveStore.h"
#include "platform/core/ScriptActions.h"
#include "platform/core/Time.h"
#include "tests/runner/RunnerFixture.h"

using ws::app::Script;
using ws::app::ScriptRunner;
using namespace runnertest;

namespace {

// Wraps bare steps in the outer object, so a test lists only its steps. A parse error is recorded
// as a test failure, and the script is returned all the same.
Script Parse(const std::string& steps) {
  Script s;
  std::string error;
  EXPECT_TRUE(Script::Parse("{\"steps\": [" + steps + "]}", "t.json", s, error)) << error;
  return s;
}

}  // namespace

TEST(ScenarioScript, MalformedScriptsFailBeforeTheRunWithThePlace) {
  struct Row {
    const char* text;
    const char* error;
  };
  // Steps are numbered from 1 in the messages, so the bad "jump" after a good "dump" is step 2.
  const Row rows[] = {
      {R"({"steps": 3})", "t.json: expected {\"steps\": [...]}"},
      {R"({"steps": [], "step": []})", "t.json: unknown key \"step\""},
      {R"({"steps": [{"call": "/A", "op": "Go"}]})",
       "t.json: step 1: needs \"at\", a number of seconds >= 0"},
      {R"({"steps": [{"at": -1, "call": "/A", "op": "Go"}]})", "t.json: step 1: needs \"at\""},
      {R"({"steps": [{"at": 0, "dump": "/A"}, {"at": 1, "jump": "/A"}]})",
       "t.json: step 2: no action (one of: call, set"},
      {R"({"steps": [{"at": 1, "call": "/A", "set": "/A"}]})",
       "t.json: step 1: more than one action: call, set"},
      {R"({"steps": [{"at": 1, "call": "/A"}]})", "t.json: step 1: call needs \"op\""},
      {R"({"steps": [{"at": 1, "expect": "/A", "field": "x", "near": 1, "tolerance": 0.1}]})",
       "t.json: step 1: unknown key \"tolerance\" for expect (it takes: component, field, equals, "
       "near, tol"},
      {R"({"steps": [{"at": 1, "expect": "/A", "field": "x", "equals": 1, "tol": 0.1}]})",
       "t.json: step 1: expect \"tol\" goes with \"near\""},
      {R"({"steps": [{"at": 1, "expect": "/A", "field": "x"}]})",
       "t.json: step 1: expect needs exactly one of \"equals\", \"near\", \"contains\", \"is\""},
      {R"({"steps": [{"at": 1, "expect": "/A", "field": "a[x]", "equals": 1}]})",
       "t.json: step 1: expect field path \"a[x]\": index \"x\" is not a number"},
      {R"({"steps": [{"at": 1, "expect_log": "x", "match": "regex"}]})",
       "t.json: step 1: expect_log \"match\" must be \"exact\", \"prefix\" or \"contains\""},
      {R"({"steps": [{"at": 1, "expect_log": "x", "count": 1.5}]})",
       "t.json: step 1: expect_log \"count\" must be a whole number >= 0"},
      {R"({"steps": [{"at": 0, "set_pref": "PolicyAgreed", "value": true}]})",
       "t.json: step 1: set_pref \"value\" must be a whole number or a text"},
      {R"({"steps": [{"at": 0, "quit": true, "now": 1}]})",
       "t.json: step 1: unknown key \"now\" for quit (it takes none)"},
      {R"({"steps": [{"at": 0 "quit": true}]})", "t.json: "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    Script s;
    std::string error;
    EXPECT_FALSE(Script::Parse(r.text, "t.json", s, error));
    // rfind with position 0 finds the text only at the very start, so a row may give just the
    // beginning of a message. The row with broken JSON relies on this and fixes only the file
    // name.
    EXPECT_EQ(error.rfind(r.error, 0), 0u) << error;
  }
}

TEST(ScenarioScript, StepsRunInTimeOrderKeepingFileOrderWithinATime) {
  // The file order is 2 s, 1 s, 1 s, 0.5 s, numbered 1 to 4. Sorting by time gives 4, 2, 3, 1.
  // Steps 2 and 3 show that equal times keep their order, so a quit stays behind the dump written
  // before it. A key of // is accepted as a comment.
  Script s =
      Parse(R"({"at": 2, "dump": "@time"}, {"at": 1, "dump": "@scenes"}, {"at": 1, "quit": true},
                      {"//": "a comment", "at": 0.5, "dump": "@time"})");
  std::vector<int> order;
  for (const auto& step : s.steps) order.push_back(step.number);
  EXPECT_EQ(order, (std::vector<int>{4, 2, 3, 1}));
}

using ScriptRunnerTest = RunnerTest;

TEST_F(ScriptRunnerTest, FailuresPrintOneLineEachAndTheRunGoesOn) {
  // These entries are logged before the runner is made and still count for its expect_log steps.
  // Two begin with "index: ", and one spans two lines, so it matches "First Run" as a prefix but
  // not exactly.
  ws::Log::Info("index: 1");
  ws::Log::Info("index: 2");
  ws::Log::Info("First Run\nwith a second line");
  std::ostringstream out;
  ScriptRunner runner(Parse(R"(
      {"at": 1, "expect": "/World", "component": "RunnerProbe", "field": "count", "equals": 2},
      {"at": 1, "expect": "/World", "component": "RunnerProbe", "field": "count", "equals": 3},
      {"at": 1, "expect": "/World", "component": "RunnerProbe", "field": "mode", "equals": 1},
      {"at": 1, "expect": "/World", "component": "RunnerProbe", "field": "speed", "near": 0.5, "tol": 0.01},
      {"at": 1, "expect": "@scenes", "field": "loaded", "contains": "Menu"},
      {"at": 1, "expect": "/World/A", "field": "activeSelf", "is": true},
      {"at": 2, "expect_log": "index: ", "match": "prefix", "count": 2},
      {"at": 2, "expect_log": "index: ", "match": "prefix", "count": 3},
      {"at": 2, "expect_log": "First Run"},
      {"at": 2, "expect_log": "First Run", "match": "prefix"},
      {"at": 2, "call": "/World", "component": "RunnerProbe", "op": "Fly"},
      {"at": 2, "set": "/Nowhere", "component": "RunnerProbe", "field": "count", "value": 1},
      {"at": 3, "expect": "/World", "component": "RunnerProbe", "field": "count", "equals": 9})"),
                      out);
  runner.RunDue(0.5);
  EXPECT_EQ(runner.stepsRun(), 0);
  // One call catches up on the steps at both 1 s and 2 s. Each failure line carries the step's own
  // time, not the time given to RunDue.
  runner.RunDue(2);
  EXPECT_FALSE(runner.finished());
  // The step that expects mode to equal 1 is not listed, because Lifting has the value 1. The
  // failed call and set are listed, but they do not count as expectations below: 12 steps ran and
  // 10 of them were expectations.
  const std::vector<std::string> expected = {
      "FAILED at 1s: /World RunnerProbe.count: expected 3, got 2",
      "FAILED at 1s: /World RunnerProbe.speed: expected 0.5 within 0.01, got 0.1",
      "FAILED at 1s: @scenes.loaded: expected a list containing \"Menu\", got [\"Yard\"]",
      "FAILED at 1s: /World/A GameObject.activeSelf: expected a true value, got false",
      "FAILED at 2s: log \"index: \" (prefix): expected 3 entries, got 2",
      "FAILED at 2s: log \"First Run\": expected at least 1 entry, got 0",
      "FAILED at 2s: call /World RunnerProbe.Fly: RunnerProbe has no operation \"Fly\"",
      "FAILED at 2s: set /Nowhere RunnerProbe.count: no object at /Nowhere",
  };
  EXPECT_EQ(runner.failures(), expected);
  EXPECT_EQ(runner.expectations(), 10);  // the one at 3 s has not run yet
  EXPECT_EQ(out.str(), [&] {
    std::string s;
    for (const auto& l : expected) s += l + "\n";
    return s;
  }());

  // The game quits before the last step: its expectation is a failure too.
  runner.ReportUnreached("the game quit at 2.5s");
  EXPECT_TRUE(runner.finished());
  EXPECT_EQ(runner.failures().back(),
            "FAILED at 3s: step 13 (expect) not reached: the game quit at 2.5s");
}

TEST_F(ScriptRunnerTest, StorageStepsAndTheirRunBeforeTheFirstScene) {
  // This gives the expect_file step for LevelData0 a file to find; LevelData1 has none.
  ws::SaveStore::Write("LevelData0", R"({"locked":false})");
  std::ostringstream out;
  ScriptRunner runner(Parse(R"(
      {"at": 0, "set_pref": "PolicyAgreed", "value": 1},
      {"at": 0, "set_pref": "Name", "value": "Ana"},
      {"at": 0, "set": "@static", "component": "RunnerProbe", "field": "startlevel", "value": 2},
      {"at": 0, "expect": "@scenes", "field": "count", "equals": 1},
      {"at": 0, "set_pref": "Late", "value": 1},
      {"at": 1, "expect_pref": "PolicyAgreed", "equals": 1},
      {"at": 1, "expect_pref": "Name", "equals": "Ana"},
      {"at": 1, "expect_pref": "Name", "equals": 1},
      {"at": 1, "expect_pref": "Missing", "exists": false},
      {"at": 1, "expect_file": "LevelData0", "equals": "{\"locked\":false}"},
      {"at": 1, "expect_file": "LevelData1", "equals": "{}"},
      {"at": 1, "expect_file": "LevelData1", "exists": false},
      {"at": 1, "expect_log": "LevelData1", "match": "contains", "count": 0})"),
                      out);
  runner.RunBeforeLoad();
  // Only the leading steps that need no scene ran; the scene step and all after it wait.
  EXPECT_EQ(runner.stepsRun(), 3);
  EXPECT_EQ(RunnerProbe::startlevel, 2);
  EXPECT_EQ(ws::Preferences::GetInt("PolicyAgreed"), 1);
  // This set_pref needs no scene itself, but it stands after a step that does, and running it
  // early would break the file order.
  EXPECT_FALSE(ws::Preferences::HasKey("Late"));
  runner.RunDue(1);
  EXPECT_TRUE(runner.finished());
  // A missing file fails an equals check, even against {}, and passes exists false. The last step
  // holds too: looking for LevelData1 left no log entry that names it.
  EXPECT_EQ(runner.failures(), (std::vector<std::string>{
                                   "FAILED at 1s: pref Name: expected 1, got \"Ana\"",
                                   "FAILED at 1s: file LevelData1: expected \"{}\", got no file",
                               }));
  // Preferences were written to the data folder, as a later run reads them.
  ws::Preferences::Reload();
  EXPECT_EQ(ws::Preferences::GetString("Name"), "Ana");
}

TEST_F(ScriptRunnerTest, RegisteredActionsRunWithTheirKeysAndReportTheirErrors) {
  std::vector<std::string> seen;
  // Registration comes before Parse, which checks each step against the action names and their key
  // lists. The handler holds seen by reference, so it must not run after this test has returned.
  ws::ScriptActions::Register(
      "wave",
      [&](const ws::Value& arg, const ws::Value& step, std::string& error) {
        // The bare name B fits both /World/B and /Other/B; the test expects /World/B.
        ws::GameObject* go = ws::ScriptActions::FindTarget(arg.asString());
        // The comma expression stores the message in error and then returns false, which is how
        // the handler reports failure.
        if (!go) return error = ws::ScriptActions::MissingTarget(arg.asString()), false;
        seen.push_back(go->path() + " x" + std::to_string(step.find("times")->asInt()));
        return true;
      },
      {"times"});
  std::string error;
  Script bad;
  EXPECT_FALSE(
      Script::Parse(R"({"steps": [{"at": 1, "wave": "B", "count": 2}]})", "t.json", bad, error));
  EXPECT_EQ(error, "t.json: step 1: unknown key \"count\" for wave (it takes: times)");

  std::ostringstream out;
  ScriptRunner runner(
      Parse(R"({"at": 1, "wave": "B", "times": 2}, {"at": 1, "wave": "Q", "times": 1})"), out);
  runner.RunDue(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"/World/B x2"}));
  EXPECT_EQ(out.str(), "FAILED at 1s: wave Q: no active object named Q\n");
}

TEST_F(ScriptRunnerTest, DumpPrintsTheHierarchyWithFields) {
  std::ostringstream out;
  ScriptRunner runner(
      Parse(
          R"({"at": 4, "dump": "/Other"}, {"at": 4, "dump": "@static", "component": "RunnerProbe"})"),
      out);
  // Both values are set after the runner is made, and the dump still prints them, because fields
  // are read when the step runs and not when the script is parsed.
  RunnerProbe::startlevel = 6;
  otherB->count = 5;
  runner.RunDue(4);
  const std::string text = out.str();
  // Only the start is compared, up to the brace after Transform, so its fields may change without
  // breaking this check.
  EXPECT_EQ(text.rfind("dump at 4s: /Other\n/Other (active)\n  Transform {", 0), 0u) << text;
  EXPECT_NE(text.find("/Other/B (active)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  RunnerProbe {\"enabled\":true,\"count\":5,"), std::string::npos) << text;
  EXPECT_EQ(text.find("IsFirst"), std::string::npos) << "a dump must not use up a one-shot read";
  EXPECT_NE(text.find("@static RunnerProbe {\"startlevel\":6}\n"), std::string::npos) << text;
}
