/*
 * Runs a small HTTP server on the loopback address for network tests, with fixed routes for
 * normal, oversized, redirected, stalled and endless replies. The constructor returns once the
 * server thread is running, and also opens a second port that accepts connections but never
 * answers. Tests get addresses from Url and silentUrl, and call Release to let a held reply
 * finish. The destructor wakes waiting handlers before it joins the thread.
 */
#include "LoopbackServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace ws::test {

const unsigned char LoopbackServer::kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x0c, 0x81, 0x34, 0x08, 0x34, 0x00, 0x00, 0x49, 0x49, 0x09, 0x78, 0x28, 0xa0, 0xdb, 0x77,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
const size_t LoopbackServer::kPngSize = sizeof(kPng);

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
  httplib::Server& s = *server_;
  // Clients keep connections open for reuse; a short keep-alive lets stop() return soon.
  s.set_keep_alive_timeout(1);
  s.Get("/text", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("hello, worksite", "text/plain");
  });
  // The text of /text behind a UTF-8 byte order mark. The escape ends at the h, which is no hex
  // digit; a text starting with a to f would be read as part of it.
  s.Get("/bom", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("\xEF\xBB\xBFhello, worksite", "text/plain");
  });
  s.Get("/png", [](const httplib::Request&, httplib::Response& r) {
    r.set_content(reinterpret_cast<const char*>(kPng), kPngSize, "image/png");
  });
  s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
    r.status = 404;
    r.set_content("<html>gone</html>", "text/html");
  });
  s.Get("/big", [](const httplib::Request&, httplib::Response& r) {
    r.set_content(std::string(5000, 'x'), "text/plain");
  });
  // The same 5000 bytes as /big, in ten writes and with no length announced, so a client learns
  // the size only by reading.
  s.Get("/big-unsized", [](const httplib::Request&, httplib::Response& r) {
    r.set_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      std::string chunk(500, 'x');
      for (int i = 0; i < 10; ++i)
        if (!sink.write(chunk.data(), chunk.size())) return false;
      sink.done();
      return true;
    });
  });
  s.Get("/to-text",
        [this](const httplib::Request&, httplib::Response& r) { r.set_redirect(Url("/text")); });
  s.Get("/to-file", [](const httplib::Request&, httplib::Response& r) {
    r.set_redirect("file:///etc/passwd");
  });
  // Announces 2000 bytes and sends 1000 'a' at once. The second call, at offset 1000, blocks until
  // Release and then sends 1000 'b', so a test can look at a half-finished download.
  s.Get("/held", [this](const httplib::Request&, httplib::Response& r) {
    r.set_content_provider(2000, "text/plain",
                           [this](size_t offset, size_t, httplib::DataSink& sink) {
                             std::string half(1000, offset == 0 ? 'a' : 'b');
                             if (offset > 0 && !WaitForRelease()) return false;
                             return sink.write(half.data(), half.size());
                           });
  });
  // Sends one byte about every 100 ms without end; only stopping_ or a failed write finishes it.
  s.Get("/drip", [this](const httplib::Request&, httplib::Response& r) {
    r.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
      if (stopping_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return sink.write("x", 1);
    });
  });
  // Binding before the thread starts means port_ is known before any request can arrive or Url is
  // called.
  port_ = s.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // A listening socket that is never accepted: the kernel completes the connection,
  // the request is sent, and no reply ever comes.
  silentSocket_ = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, so the kernel picks a free one; getsockname below reads it back.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  bind(silentSocket_, reinterpret_cast<sockaddr*>(&addr), len);
  listen(silentSocket_, 8);
  getsockname(silentSocket_, reinterpret_cast<sockaddr*>(&addr), &len);
  silentPort_ = ntohs(addr.sin_port);
}

LoopbackServer::~LoopbackServer() {
  // Must be set before Release, so that a handler woken in WaitForRelease sees it and gives up
  // instead of sending the rest.
  stopping_ = true;
  Release();
  server_->stop();
  thread_.join();
  close(silentSocket_);
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LoopbackServer::silentUrl() const {
  return "http://127.0.0.1:" + std::to_string(silentPort_) + "/feed.xml";
}

// The release is permanent: later requests to /held no longer wait.
void LoopbackServer::Release() {
  std::lock_guard lock(mutex_);
  released_ = true;
  changed_.notify_all();
}

// Returns true when a test released the reply, false when the server is shutting down. A Release
// that came before the wait is not lost, because the flag is checked first.
bool LoopbackServer::WaitForRelease() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return released_; });
  return !stopping_;
}

}  // namespace ws::test
