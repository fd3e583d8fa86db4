// A real HTTP server on 127.0.0.1 (an ephemeral port) on its own thread, serving
// bodies set by the test: Serve("/ads.json", 200, text). Unknown paths answer 404.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace adstest {

class FileServer {
 public:
  FileServer();
  ~FileServer();
  FileServer(const FileServer&) = delete;
  FileServer& operator=(const FileServer&) = delete;

  void Serve(const std::string& path, int status, std::string body);
  std::string Url(const std::string& path) const;
  int port() const { return port_; }

 private:
  struct Reply {
    int status;
    std::string body;
  };
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::map<std::string, Reply> replies_;
};

}  // namespace adstest
