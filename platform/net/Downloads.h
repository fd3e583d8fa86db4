// Control of all running downloads (see Download). The frame loop polls them by
// itself; these calls are for code without a frame loop and for tests.
#pragma once

#include "platform/net/DownloadSettings.h"

namespace ws {

class Download;

namespace Downloads {

// Settings of downloads made without explicit settings.
const DownloadSettings& defaultSettings();
void SetDefaultSettings(const DownloadSettings& settings);

// The default settings as the configuration gives them: the keys "downloads.<field>"
// (connectTimeoutSeconds, lowSpeedSeconds, lowSpeedBytesPerSecond, totalTimeoutSeconds,
// maxBodyBytes, maxRedirects), each over DownloadSettings' own default. A value out of
// range (negative; a size cap of 0) logs one warning naming the key and keeps the
// default. The runner applies them at start-up, after --set.
DownloadSettings ConfiguredSettings();

// Advances every running transfer without waiting; finished ones become done.
void PollAll();
// Polls until `download` is done or `maxSeconds` of real time have passed (other
// transfers advance too). Returns download.isDone().
bool WaitFor(const Download& download, double maxSeconds);
// Polls until no transfer runs or `maxSeconds` passed. Returns true when none runs.
bool WaitAll(double maxSeconds);

// Transfers that have not ended yet.
int runningCount();

}  // namespace Downloads
}  // namespace ws
