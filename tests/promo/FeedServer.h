// A real HTTP server on 127.0.0.1 that plays the maker's feed server in the promotion
// tests. It answers only the exact paths it was given (a doubled slash stays part of
// the path), counts the requests per path, and can hold a path's answers back until
// the test releases them, to catch a panel mid-download.
//
// Bodies may name the sample host of the fixtures (http://127.0.0.1:8642); it is
// replaced by this server's address when the body is stored.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace ws::test {

class FeedServer {
 public:
  static constexpr const char* kSampleHost = "http://127.0.0.1:8642";
  static constexpr const char* kSite = "tests/fixtures/promo/site";

  FeedServer();
  ~FeedServer();

  // "http://127.0.0.1:<port>", no trailing slash.
  std::string host() const;
  std::string Url(const std::string& path) const { return host() + path; }

  void Put(const std::string& path, std::string body, int status = 200);
  // A file of the sample site at `path` (or at its own place under the site folder).
  void PutSiteFile(const std::string& path, const std::string& file);
  // Every sample feed and picture at its place on the maker's server.
  void PutSite();

  // Answers to `path` wait until Release(path) (or the server stops).
  void Hold(const std::string& path);
  void Release(const std::string& path);

  // Requests that reached `path` since the last Clear.
  int Requests(const std::string& path) const;
  // Forgets bodies, holds and counts (held requests are let go).
  void Clear();

 private:
  struct Answer {
    std::string body;
    int status = 200;
  };

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::map<std::string, Answer> answers_;
  std::set<std::string> held_;
  std::map<std::string, int> requests_;
  bool stopping_ = false;
};

}  // namespace ws::test
