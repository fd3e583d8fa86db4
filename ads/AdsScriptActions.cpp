// Scenario-script action of the ad layer:
//
//   {"at": 0, "await_ad_fetch": 5}
//
// waits, in real time and for at most that many seconds, until the facade's start-up
// request of the remote sequence file has ended; the facade applies the answer on the
// next frame. Headless runs step frames much faster than a server answers, so scripts
// that check the outcome of the fetch wait for it first. Nothing to wait for (no
// request) passes at once; a request still running after the limit fails the step.
#include <string>

#include "ads/PelmoSdk.h"
#include "platform/core/ScriptActions.h"
#include "platform/core/TextForms.h"
#include "platform/net/Download.h"
#include "platform/net/Downloads.h"

namespace ws {
namespace {

bool AwaitAdFetch(const Value& arg, const Value&, std::string& error) {
  if (!arg.isNumber() || arg.asNumber() <= 0)
    return error = "await_ad_fetch takes a number of seconds", false;
  PelmoSdk* sdk = PelmoSdk::Instance.registered();
  if (!sdk) return error = "no ad facade has woken", false;
  const Download* fetch = sdk->startUpFetch();
  if (!fetch) return true;
  if (Downloads::WaitFor(*fetch, arg.asNumber())) return true;
  error = "the remote sequence file request to " + fetch->url() + " had not ended after " +
          FormatDouble(arg.asNumber()) + " s";
  return false;
}

const bool registered = [] {
  ScriptActions::Register("await_ad_fetch", AwaitAdFetch);
  return true;
}();

}  // namespace
}  // namespace ws
