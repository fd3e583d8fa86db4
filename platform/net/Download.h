// A web download: one HTTP(S) GET that runs in the background while the game goes on.
//
//   Download www(url);        // starts at once
//   co_await www;             // in a routine: resumes once it has ended
//   if (!www.error().empty()) { Log::Info("ERROR: " + www.error()); co_return; }
//   ParseFeed(www.text());
//
// Transfers advance from the frame loop (the engine's input phase), never blocking it,
// and any number run at once. Without a frame loop (tools, unit tests) call
// Downloads::PollAll or Downloads::WaitFor. Only http:// and https:// addresses are
// fetched, and redirects are followed only to http and https.
//
// A download ends in one of two ways: success (error() empty, any status below 400)
// or error (error() says why: a network failure, a time-out, an HTTP status of 400 or
// more such as "HTTP 404 Not Found", a body over the size limit). Either way isDone()
// is true and progress() is 1. Destroying or replacing a running download cancels it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/net/DownloadSettings.h"

namespace ws {

class Texture;
struct DownloadTransfer;

class Download {
 public:
  // Nothing requested: done, with the error "no address".
  Download();
  explicit Download(std::string url);
  Download(std::string url, const DownloadSettings& settings);
  ~Download();
  Download(Download&&) noexcept;
  Download& operator=(Download&&) noexcept;
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;

  const std::string& url() const;
  bool isDone() const;
  // 0..1: the share of the body received when the server sent its length, else 0;
  // below 1 while running, exactly 1 once done (also after an error).
  float progress() const;
  // Empty on success; otherwise one line saying what went wrong.
  const std::string& error() const;
  // The last HTTP status received (after redirects); 0 when none arrived.
  int statusCode() const;
  // Bytes of the body received so far; 0 after an error other than an HTTP status.
  size_t bytesReceived() const;

  // The body as received; text() drops a leading UTF-8 byte-order mark. Valid while
  // this download lives. Empty until done and after a network error, a time-out or an
  // over-size body; after an HTTP error status it is the server's error page.
  std::string_view text() const;
  std::span<const uint8_t> bytes() const;

  // The body decoded as a PNG or JPEG picture, made once on first call and shared;
  // nullptr while running, after an error, or when the body is not a picture (that
  // logs one warning naming the address).
  std::shared_ptr<Texture> texture() const;

  // Ends a running transfer now with the error "cancelled".
  void Cancel();

 private:
  std::shared_ptr<DownloadTransfer> transfer_;
};

}  // namespace ws
