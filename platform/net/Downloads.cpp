/*
 * Holds the default download settings and drives the transfer backend for code that has no frame
 * loop. WaitFor and WaitAll differ only in the condition they give PollUntil, which alternates
 * between checking it and short waits. ConfiguredSettings just builds a value; new downloads see
 * it once a caller hands it to SetDefaultSettings.
 */
#include "platform/net/Downloads.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/TextForms.h"
#include "platform/net/Download.h"
#include "platform/net/Transfers.h"

namespace ws::Downloads {

namespace {
// A function-local static is built on first use, so it is ready even for a download made during
// static initialisation.
DownloadSettings& Defaults() {
  static DownloadSettings settings;
  return settings;
}

// Polls until `done()` or the deadline; returns done().
template <class Done>
bool PollUntil(Done done, double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  // A negative limit counts as 0, which still gets one poll and one check. The steady clock keeps
  // changes of the system time out of the deadline.
  auto deadline = Clock::now() + std::chrono::duration<double>(std::max(0.0, maxSeconds));
  Transfers& transfers = Transfers::Get();
  transfers.Poll();
  // A page cannot wait here: its transfers end between frames, so it only polls.
  if (!Transfers::kCanWait) return done();
  while (!done()) {
    // The cast truncates, so 0.6 ms left becomes 0 and ends the loop.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    // Waits at most 50 ms before done() is checked again; with 20 ms left it asks for only 20.
    transfers.Wait(static_cast<int>(std::min<int64_t>(left.count(), 50)));
  }
  return done();
}
}  // namespace

const DownloadSettings& defaultSettings() { return Defaults(); }
void SetDefaultSettings(const DownloadSettings& settings) { Defaults() = settings; }

DownloadSettings ConfiguredSettings() {
  DownloadSettings s;
  // Reads "downloads.<name>" into `field` when it is set and at least `least`.
  auto read = [](const char* name, auto& field, double least) {
    const std::string key = std::string("downloads.") + name;
    if (!Settings::Has(key)) return;
    using T = std::decay_t<decltype(field)>;
    // The field still holds its default here, which serves as the fallback for the read.
    const double value =
        std::is_floating_point_v<T>
            ? static_cast<double>(Settings::GetFloat(key, static_cast<float>(field)))
            : static_cast<double>(Settings::GetInt(key, static_cast<int>(field)));
    // Compared as a double, before the cast to the field's type: a maxBodyBytes of -1 is caught
    // here, whereas converted to size_t first it would be a huge limit.
    if (value < least) {
      Log::Warning("Configuration " + key + " = " + Settings::GetString(key) +
                   " is out of range (at least " + FormatDouble(least) + "); keeping " +
                   FormatDouble(static_cast<double>(field)));
      return;
    }
    field = static_cast<T>(value);
  };
  read("connectTimeoutSeconds", s.connectTimeoutSeconds, 0);
  read("lowSpeedSeconds", s.lowSpeedSeconds, 0);
  read("lowSpeedBytesPerSecond", s.lowSpeedBytesPerSecond, 0);
  read("totalTimeoutSeconds", s.totalTimeoutSeconds, 0);
  read("maxBodyBytes", s.maxBodyBytes, 1);
  read("maxRedirects", s.maxRedirects, 0);
  return s;
}

void PollAll() { Transfers::Get().Poll(); }

bool WaitFor(const Download& download, double maxSeconds) {
  return PollUntil([&] { return download.isDone(); }, maxSeconds);
}

bool WaitAll(double maxSeconds) {
  return PollUntil([] { return Transfers::Get().running() == 0; }, maxSeconds);
}

int runningCount() { return Transfers::Get().running(); }

}  // namespace ws::Downloads
