// Private to platform/net: the transfers of every Download, run on one libcurl multi
// handle. Single-threaded: everything here runs on the main thread, from the frame
// loop's input phase or from Downloads::PollAll/WaitFor.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/net/DownloadSettings.h"

namespace ws {

class Texture;

// The shared state of one download; the Download handle and, while it runs, the
// transfer list hold it.
struct DownloadTransfer {
  std::string url;
  DownloadSettings settings;
  CURL* easy = nullptr;  // only while running
  bool done = false;
  std::string body;
  std::string error;
  long status = 0;
  std::string reason;             // reason phrase of the last status line
  curl_off_t expectedBytes = -1;  // length the server announced, -1 when unknown
  bool overLimit = false;         // the body outgrew settings.maxBodyBytes
  char curlError[CURL_ERROR_SIZE] = {};
  // The decoded picture, made on first request.
  bool textureTried = false;
  std::shared_ptr<Texture> texture;
};

class CurlTransfers {
 public:
  static CurlTransfers& Get();
  // False once the process has begun tearing the transfers down at exit (a Download
  // destroyed later has nothing left to cancel).
  static bool alive() { return alive_; }
  ~CurlTransfers();

  // Starts `t` (or ends it at once with an error when curl refuses the set-up).
  void Start(const std::shared_ptr<DownloadTransfer>& t);
  void Cancel(DownloadTransfer& t);
  // Advances all transfers without waiting; ends those that finished.
  void Poll();
  // Sleeps until a socket is ready or `milliseconds` passed, then polls.
  void Wait(int milliseconds);
  int running() const { return static_cast<int>(active_.size()); }
  // Share of the announced length received so far, below 1 until the end; 0 when
  // no length is known.
  float Progress(const DownloadTransfer& t) const;
  static constexpr bool kCanWait = true;  // Wait sleeps on the sockets

 private:
  CurlTransfers();
  void Finish(DownloadTransfer& t, CURLcode result);
  void Detach(DownloadTransfer& t);
  void EnsureFrameHook();

  CURLM* multi_ = nullptr;
  std::vector<std::shared_ptr<DownloadTransfer>> active_;
  int frameHook_ = 0;  // engine hook handle, 0 when not registered
  static inline bool alive_ = false;
};

using Transfers = CurlTransfers;

}  // namespace ws
