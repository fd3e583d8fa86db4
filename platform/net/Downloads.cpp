#include "platform/net/Downloads.h"

#include <algorithm>
#include <chrono>

#include "platform/net/Download.h"
#include "platform/net/Transfers.h"

namespace ws::Downloads {

namespace {
DownloadSettings& Defaults() {
  static DownloadSettings settings;
  return settings;
}

// Polls until `done()` or the deadline; returns done().
template <class Done>
bool PollUntil(Done done, double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::duration<double>(std::max(0.0, maxSeconds));
  Transfers& transfers = Transfers::Get();
  transfers.Poll();
  // A page cannot wait here: its transfers end between frames, so it only polls.
  if (!Transfers::kCanWait) return done();
  while (!done()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    transfers.Wait(static_cast<int>(std::min<int64_t>(left.count(), 50)));
  }
  return done();
}
}  // namespace

const DownloadSettings& defaultSettings() { return Defaults(); }
void SetDefaultSettings(const DownloadSettings& settings) { Defaults() = settings; }

void PollAll() { Transfers::Get().Poll(); }

bool WaitFor(const Download& download, double maxSeconds) {
  return PollUntil([&] { return download.isDone(); }, maxSeconds);
}

bool WaitAll(double maxSeconds) {
  return PollUntil([] { return Transfers::Get().running() == 0; }, maxSeconds);
}

int runningCount() { return Transfers::Get().running(); }

}  // namespace ws::Downloads
