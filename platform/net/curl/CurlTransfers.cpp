#include "platform/net/curl/CurlTransfers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ws {

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<DownloadTransfer*>(user);
  size_t n = size * count;
  // Servers that send no length (or lie about it) are cut off here, before the body
  // can grow past the limit; returning short makes curl end with a write error.
  if (t.body.size() + n > t.settings.maxBodyBytes) {
    t.overLimit = true;
    return 0;
  }
  t.body.append(data, n);
  return n;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 404 Not Found").
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<DownloadTransfer*>(user);
  size_t n = size * count;
  std::string_view line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    size_t code = line.find(' ');
    size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
    t.reason.clear();
    if (reason != std::string_view::npos) {
      std::string_view r = line.substr(reason + 1);
      while (!r.empty() && std::isspace(static_cast<unsigned char>(r.back()))) r.remove_suffix(1);
      t.reason = r;
    }
  }
  return n;
}

long Milliseconds(float seconds) { return std::max(0L, std::lround(seconds * 1000.0)); }

}  // namespace

CurlTransfers& CurlTransfers::Get() {
  static CurlTransfers transfers;
  return transfers;
}

CurlTransfers::CurlTransfers() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  alive_ = true;
  // Engine::Reset drops every frame hook; put ours back for transfers still running.
  Engine::AddResetHook([] {
    CurlTransfers& self = Get();
    self.frameHook_ = 0;
    if (!self.active_.empty()) self.EnsureFrameHook();
  });
}

CurlTransfers::~CurlTransfers() {
  alive_ = false;
  for (auto& t : active_) Detach(*t);
  curl_multi_cleanup(multi_);
  curl_global_cleanup();
}

void CurlTransfers::EnsureFrameHook() {
  if (frameHook_ == 0) frameHook_ = Engine::Get().AddHook(FramePhase::Input, [] { Get().Poll(); });
}

void CurlTransfers::Start(const std::shared_ptr<DownloadTransfer>& t) {
  CURL* e = curl_easy_init();
  const DownloadSettings& s = t->settings;
  bool ok = e != nullptr;
  auto set = [&](CURLoption option, auto value) {
    if (ok) ok = curl_easy_setopt(e, option, value) == CURLE_OK;
  };
  set(CURLOPT_URL, t->url.c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(t.get()));
  set(CURLOPT_ERRORBUFFER, t->curlError);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_HTTPGET, 1L);
  set(CURLOPT_USERAGENT, "Worksite/1.0");
  set(CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode; the limit counts decoded bytes
  // Transfers and redirects both stay on the web: a redirect to file:// or any
  // other scheme ends the download with an error instead of reading it.
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, static_cast<long>(s.maxRedirects));
  set(CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, Milliseconds(s.connectTimeoutSeconds)));
  set(CURLOPT_TIMEOUT_MS, Milliseconds(s.totalTimeoutSeconds));
  if (s.lowSpeedSeconds > 0) {
    set(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(std::max(1, s.lowSpeedBytesPerSecond)));
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::ceil(s.lowSpeedSeconds)));
  }
  // Refuses an announced length over the limit before any of the body arrives.
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBodyBytes));
  set(CURLOPT_WRITEFUNCTION, &OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(t.get()));
  set(CURLOPT_HEADERFUNCTION, &OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(t.get()));
  if (ok) ok = curl_multi_add_handle(multi_, e) == CURLM_OK;
  if (!ok) {
    if (e) curl_easy_cleanup(e);
    t->done = true;
    t->error = "could not start the download";
    Log::Error("Download " + t->url + ": " + t->error);
    return;
  }
  t->easy = e;
  active_.push_back(t);
  EnsureFrameHook();
}

void CurlTransfers::Detach(DownloadTransfer& t) {
  if (!t.easy) return;
  curl_multi_remove_handle(multi_, t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
}

void CurlTransfers::Finish(DownloadTransfer& t, CURLcode result) {
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
  if (t.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
    t.error = "response body larger than the limit of " + std::to_string(t.settings.maxBodyBytes) +
              " bytes";
  } else if (result != CURLE_OK) {
    t.error = t.curlError[0] ? t.curlError : curl_easy_strerror(result);
  } else if (t.status >= 400) {
    t.error = "HTTP " + std::to_string(t.status) + (t.reason.empty() ? "" : " " + t.reason);
  }
  // A cut-off body is no result; an HTTP error keeps its body (the server's error page).
  if (result != CURLE_OK || t.overLimit) std::string().swap(t.body);
  Detach(t);
  t.done = true;
}

void CurlTransfers::Cancel(DownloadTransfer& t) {
  if (t.done) return;
  Detach(t);
  t.done = true;
  t.error = "cancelled";
  std::erase_if(active_, [&](const auto& p) { return p.get() == &t; });
}

void CurlTransfers::Poll() {
  if (active_.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(multi_, &stillRunning);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* user = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &user);
    auto* t = static_cast<DownloadTransfer*>(user);
    CURLcode result = msg->data.result;  // read before the handle goes away
    // Keep the transfer alive until it is finished even if it leaves the list.
    auto it = std::find_if(active_.begin(), active_.end(), [&](auto& p) { return p.get() == t; });
    if (it == active_.end()) continue;
    std::shared_ptr<DownloadTransfer> keep = *it;
    active_.erase(it);
    Finish(*keep, result);
  }
}

float CurlTransfers::Progress(const DownloadTransfer& t) const {
  if (t.done) return 1;
  if (!t.easy) return 0;
  curl_off_t expected = -1;
  curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
  if (expected <= 0) return 0;
  // Every byte may be in while curl has not reported the end yet: stay below 1.
  return std::min(0.99f, static_cast<float>(static_cast<double>(t.body.size()) / expected));
}

void CurlTransfers::Wait(int milliseconds) {
  if (active_.empty()) return;
  curl_multi_poll(multi_, nullptr, 0, std::max(0, milliseconds), nullptr);
  Poll();
}

}  // namespace ws
