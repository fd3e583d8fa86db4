/*
 * Runs a loopback HTTP server on its own thread and answers from tables that the test thread
 * fills. The GET handler and the test methods share these tables under one mutex. A request is
 * counted, then waits while its path is held, and only then looks up its answer. Put rewrites
 * addresses before storing a body, so feeds point back at this server.
 */
#include "FeedServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace ws::test {

FeedServer::FeedServer() : server_(std::make_unique<httplib::Server>()) {
  server_->set_keep_alive_timeout(1);
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    // Counted before the wait, so a test can see that a held request has arrived.
    ++requests_[req.path];
    // The wait gives up the mutex while it sleeps, so Put, Requests and Release still work. The
    // lookup comes afterwards: a body stored during the hold is the one served, and after Clear
    // the request gets 404.
    released_.wait(lock, [&] { return stopping_ || !held_.count(req.path); });
    auto it = answers_.find(req.path);
    if (stopping_ || it == answers_.end()) {
      res.status = 404;
      res.set_content("<html>not here</html>", "text/html");
      return;
    }
    const bool picture = req.path.ends_with(".png");
    res.status = it->second.status;
    res.set_content(it->second.body, picture ? "image/png" : "application/xml");
  });
  // The system picks a free port. It is known before the thread starts, and the loop below returns
  // only once the server is running.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FeedServer::~FeedServer() {
  {
    std::lock_guard lock(mutex_);
    // Set and signalled before stop and join, because a handler still waiting on a held path would
    // keep the thread from ending.
    stopping_ = true;
  }
  released_.notify_all();
  server_->stop();
  thread_.join();
}

std::string FeedServer::host() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FeedServer::Put(const std::string& path, std::string body, int status) {
  const std::string sample = kSampleHost;
  for (size_t at = body.find(sample); at != std::string::npos; at = body.find(sample, at))
    body.replace(at, sample.size(), host());
  std::lock_guard lock(mutex_);
  answers_[path] = {std::move(body), status};
}

void FeedServer::PutSiteFile(const std::string& path, const std::string& file) {
  std::ifstream in(std::string(kSite) + "/" + file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  Put(path, text.str());
}

void FeedServer::PutSite() {
  PutSiteFile("/pelmostudioads/tz_android_interstitial.xml",
              "pelmostudioads/tz_android_interstitial.xml");
  PutSiteFile("//crosspromo/kv_android_icon.xml", "crosspromo/kv_android_icon.xml");
  PutSiteFile("/pelmostudioads/tz_ios_ads_settings.xml", "pelmostudioads/tz_ios_ads_settings.xml");
  for (const char* pic : {"crane_rush", "harbour_builder", "farm_loader", "road_roller"})
    PutSiteFile(std::string("/pics/") + pic + ".png", std::string("pics/") + pic + ".png");
}

void FeedServer::Hold(const std::string& path) {
  std::lock_guard lock(mutex_);
  held_.insert(path);
}

void FeedServer::Release(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    held_.erase(path);
  }
  released_.notify_all();
}

// Includes requests that are still held or were answered with 404. A path not asked for gives 0.
int FeedServer::Requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

void FeedServer::Clear() {
  {
    std::lock_guard lock(mutex_);
    answers_.clear();
    held_.clear();
    requests_.clear();
  }
  released_.notify_all();
}

}  // namespace ws::test
