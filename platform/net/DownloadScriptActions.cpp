// Scenario-script action of the download layer:
//
//   {"at": 2, "await_downloads": 10}
//
// waits, in real time and for at most that many seconds, until no download is in
// flight. Headless runs step frames far faster than a server answers, so a script that
// checks what a download brought waits for it first. Nothing in flight passes at once;
// a download still running after the limit fails the step.
#include <string>

#include "platform/core/ScriptActions.h"
#include "platform/core/TextForms.h"
#include "platform/net/Downloads.h"

namespace ws {
namespace {

bool AwaitDownloads(const Value& arg, const Value&, std::string& error) {
  if (!arg.isNumber() || arg.asNumber() <= 0)
    return error = "await_downloads takes a number of seconds", false;
  if (Downloads::WaitAll(arg.asNumber())) return true;
  error = std::to_string(Downloads::runningCount()) + " download(s) still in flight after " +
          FormatDouble(arg.asNumber()) + " s";
  return false;
}

const bool registered = [] {
  ScriptActions::Register("await_downloads", AwaitDownloads);
  return true;
}();

}  // namespace
}  // namespace ws
