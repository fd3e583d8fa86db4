// Frame cost of the download poll the engine runs in every frame's input phase: with
// nothing running (most frames), and with 8 transfers connected to a server that has
// not answered yet (a feed and pictures in flight).
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/net/Download.h"
#include "platform/net/Downloads.h"

using namespace ws;

static void BM_DownloadsPollIdle(benchmark::State& state) {
  for (auto _ : state) Downloads::PollAll();
}
BENCHMARK(BM_DownloadsPollIdle);

static void BM_DownloadsPollRunning(benchmark::State& state) {
  // A loopback port that accepts connections (in the kernel) and never replies.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  bind(listener, reinterpret_cast<sockaddr*>(&addr), len);
  listen(listener, 64);
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/feed.xml";

  std::vector<std::unique_ptr<Download>> running;
  for (int i = 0; i < state.range(0); ++i) running.push_back(std::make_unique<Download>(url));
  for (int i = 0; i < 50; ++i) Downloads::PollAll();  // connected and request sent
  for (auto _ : state) Downloads::PollAll();
  state.counters["running"] = Downloads::runningCount();
  running.clear();
  close(listener);
}
BENCHMARK(BM_DownloadsPollRunning)->Arg(8);
