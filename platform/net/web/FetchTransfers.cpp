#include "platform/net/web/FetchTransfers.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TextForms.h"

namespace ws {

namespace {

bool WebScheme(const std::string& url) {
  std::string head;
  for (char c : url.substr(0, 8))
    head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

DownloadTransfer* Of(emscripten_fetch_t* f) { return static_cast<DownloadTransfer*>(f->userData); }

// A transfer that was ended (cancelled, timed out) has no userData any more.
void OnSuccess(emscripten_fetch_t* f) {
  if (DownloadTransfer* t = Of(f)) FetchTransfers::Get().Finished(*t, f, true);
}
void OnError(emscripten_fetch_t* f) {
  if (DownloadTransfer* t = Of(f)) FetchTransfers::Get().Finished(*t, f, false);
}
void OnProgress(emscripten_fetch_t* f) {
  if (DownloadTransfer* t = Of(f)) FetchTransfers::Get().Progressed(*t, f);
}

std::string LimitError(const DownloadTransfer& t) {
  return "response body larger than the limit of " + std::to_string(t.settings.maxBodyBytes) +
         " bytes";
}

std::string TimeoutError(const DownloadTransfer& t) {
  return "the download timed out after " + FormatDouble(t.settings.totalTimeoutSeconds) + " s";
}

// The browser ends a request at the total time-out as it ends a network failure;
// the clock tells them apart.
bool PastDeadline(const DownloadTransfer& t) {
  return t.deadline > 0 && emscripten_get_now() >= t.deadline - 100;
}

}  // namespace

FetchTransfers& FetchTransfers::Get() {
  static FetchTransfers transfers;
  return transfers;
}

void FetchTransfers::Start(const std::shared_ptr<DownloadTransfer>& t) {
  if (!WebScheme(t->url)) {
    t->done = true;
    t->error = "only http and https addresses can be downloaded";
    Log::Error("Download " + t->url + ": " + t->error);
    return;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = &OnSuccess;
  attr.onerror = &OnError;
  attr.onprogress = &OnProgress;
  attr.userData = t.get();
  const float total = t->settings.totalTimeoutSeconds;
  if (total > 0) {
    attr.timeoutMSecs = static_cast<unsigned long>(total * 1000);
    t->deadline = emscripten_get_now() + total * 1000.0;
  }
  active_.push_back(t);
  t->fetch = emscripten_fetch(&attr, t->url.c_str());
  if (!t->fetch) {
    End(*t, "could not start the download");
    Log::Error("Download " + t->url + ": " + t->error);
    return;
  }
  if (frameHook_ == 0) frameHook_ = Engine::Get().AddHook(FramePhase::Input, [] { Get().Poll(); });
}

void FetchTransfers::End(DownloadTransfer& t, std::string error) {
  if (t.fetch) {
    emscripten_fetch_t* f = t.fetch;
    t.fetch = nullptr;
    f->userData = nullptr;
    // emscripten_fetch_close frees the request's record but leaves the browser's request
    // running: it would go on downloading and write each later event into the freed
    // record. The request is aborted first (the fetch library keeps it at index id - 1).
    EM_ASM(
        {
          var request = Fetch.xhrs[$0 - 1];
          if (request) request.abort();
        },
        f->id);
    emscripten_fetch_close(f);
  }
  t.done = true;
  t.error = std::move(error);
  // Keep the transfer alive while it leaves the list.
  std::shared_ptr<DownloadTransfer> keep;
  auto it = std::find_if(active_.begin(), active_.end(), [&](auto& p) { return p.get() == &t; });
  if (it != active_.end()) {
    keep = *it;
    active_.erase(it);
  }
}

void FetchTransfers::Finished(DownloadTransfer& t, emscripten_fetch_t* f, bool ok) {
  if (t.done) return;
  t.status = f->status;
  t.reason = f->statusText;
  if (f->numBytes > t.settings.maxBodyBytes) return End(t, LimitError(t));
  t.body.assign(f->data, static_cast<size_t>(f->numBytes));
  std::string error;
  if (t.status >= 400)
    error = "HTTP " + std::to_string(t.status) + (t.reason.empty() ? "" : " " + t.reason);
  else if (!ok || t.status == 0)
    error = PastDeadline(t) ? TimeoutError(t) : "the download failed (network error)";
  // An HTTP error keeps its body (the server's error page); a failure keeps none.
  if (t.status < 400 && !error.empty()) std::string().swap(t.body);
  End(t, error);
}

void FetchTransfers::Progressed(DownloadTransfer& t, emscripten_fetch_t* f) {
  if (t.done) return;
  if (f->totalBytes > 0) t.expectedBytes = static_cast<int64_t>(f->totalBytes);
  t.receivedBytes = f->dataOffset + f->numBytes;
  // An announced length over the cap, or a body that grew past it, ends the transfer.
  if ((t.expectedBytes > 0 && static_cast<uint64_t>(t.expectedBytes) > t.settings.maxBodyBytes) ||
      t.receivedBytes > t.settings.maxBodyBytes) {
    t.overLimit = true;
    End(t, LimitError(t));
  }
}

void FetchTransfers::Cancel(DownloadTransfer& t) {
  if (!t.done) End(t, "cancelled");
}

void FetchTransfers::Poll() {
  const double now = emscripten_get_now();
  std::vector<std::shared_ptr<DownloadTransfer>> late;
  for (auto& t : active_)
    if (t->deadline > 0 && now > t->deadline) late.push_back(t);
  for (auto& t : late) End(*t, TimeoutError(*t));
}

float FetchTransfers::Progress(const DownloadTransfer& t) const {
  if (t.done) return 1;
  if (t.expectedBytes <= 0) return 0;
  return std::min(0.99f,
                  static_cast<float>(static_cast<double>(t.receivedBytes) / t.expectedBytes));
}

}  // namespace ws
