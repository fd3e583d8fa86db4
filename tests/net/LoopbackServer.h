// A real HTTP server on 127.0.0.1 for download tests, on its own thread.
//
//   /text            "hello, worksite" with a length
//   /bom             the same text after a UTF-8 byte-order mark
//   /png             a 2x2 PNG picture
//   /missing         404 with an HTML body
//   /big             5000 bytes with a length;  /big-unsized  the same without one
//   /to-text         302 to /text;  /to-file  302 to file:///etc/passwd
//   /held            a 2000-byte body: the first half at once, the rest after Release()
//   /drip            one byte every 100 ms, without end
// silentUrl() is a port that accepts connections and never answers.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace ws::test {

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();

  std::string Url(const std::string& path) const;
  std::string silentUrl() const;
  // Lets /held send the rest of its body.
  void Release();

  static const unsigned char kPng[];
  static const size_t kPngSize;

 private:
  bool WaitForRelease();

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  int silentSocket_ = -1;
  int silentPort_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  std::atomic<bool> stopping_{false};
};

}  // namespace ws::test
