// Private to platform/net: picks the transfer backend of this build. Each backend
// defines DownloadTransfer (the shared state of one download) and a class `Transfers`
// with Get, alive, Start, Cancel, Poll, Wait, running, Progress and kCanWait (false
// where the backend cannot block the thread for its transfers: a browser page
// delivers their results between frames only).
#pragma once

#if defined(__EMSCRIPTEN__)
#include "platform/net/web/FetchTransfers.h"
#else
#include "platform/net/curl/CurlTransfers.h"
#endif
