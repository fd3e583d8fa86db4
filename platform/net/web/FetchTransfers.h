// Private to platform/net: the transfers of every Download in a browser page, on
// emscripten's fetch API. Single-threaded: the browser delivers progress and results
// between frames; Poll ends the transfers that passed their total time-out.
//
// Limits kept: http/https only (checked before the request), the size cap (an
// announced length over it ends the transfer at the first progress report, a body
// that grows past it is cut off), the total time-out (the browser's own, and ours in
// Poll so that nothing waits longer). Limits a page cannot have: a separate connect
// time-out, the slow-transfer cut-off and redirect control (the browser follows
// redirects itself, up to its own limit, and never to a non-web scheme).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/DownloadSettings.h"

struct emscripten_fetch_t;

namespace ws {

class Texture;

struct DownloadTransfer {
  std::string url;
  DownloadSettings settings;
  emscripten_fetch_t* fetch = nullptr;  // only while running
  double deadline = 0;                  // ms of the page clock; 0 = none
  bool done = false;
  std::string body;
  std::string error;
  long status = 0;
  std::string reason;
  int64_t expectedBytes = -1;
  uint64_t receivedBytes = 0;  // reported by the browser while running
  bool overLimit = false;
  bool textureTried = false;
  std::shared_ptr<Texture> texture;
};

class FetchTransfers {
 public:
  static FetchTransfers& Get();
  static bool alive() { return true; }

  void Start(const std::shared_ptr<DownloadTransfer>& t);
  void Cancel(DownloadTransfer& t);
  void Poll();
  void Wait(int) { Poll(); }
  int running() const { return static_cast<int>(active_.size()); }
  float Progress(const DownloadTransfer& t) const;
  static constexpr bool kCanWait = false;

  // Fetch callbacks (browser event loop).
  void Finished(DownloadTransfer& t, emscripten_fetch_t* fetch, bool ok);
  void Progressed(DownloadTransfer& t, emscripten_fetch_t* fetch);

 private:
  void End(DownloadTransfer& t, std::string error);
  std::vector<std::shared_ptr<DownloadTransfer>> active_;
  int frameHook_ = 0;
};

using Transfers = FetchTransfers;

}  // namespace ws
