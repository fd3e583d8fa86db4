/*
 * Answers GET requests from a table of replies that the test fills, with a mutex because requests
 * are handled away from the test's thread. The constructor returns once the server is running, so
 * a client may connect straight away.
 */
#include "tests/ads/FileServer.h"

#include <httplib.h>

#include <chrono>

namespace adstest {

FileServer::FileServer() : server_(std::make_unique<httplib::Server>()) {
  server_->set_keep_alive_timeout(1);  // stop() returns soon after the last client
  server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    auto it = replies_.find(request.path);
    if (it == replies_.end()) {
      response.status = 404;
      response.set_content("not here", "text/plain");
      return;
    }
    response.status = it->second.status;
    response.set_content(it->second.body, "application/json");
  });
  // Binding before the thread starts makes the port known to Url().
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FileServer::~FileServer() {
  // stop() ends the listening call; without it join() would wait forever.
  server_->stop();
  thread_.join();
}

void FileServer::Serve(const std::string& path, int status, std::string body) {
  std::lock_guard lock(mutex_);
  // Serving a path again replaces its reply.
  replies_[path] = {status, std::move(body)};
}

std::string FileServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace adstest
