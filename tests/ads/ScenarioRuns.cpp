// Whole `worksite` runs of the ad scenario scripts (tests/scenarios/ads_*.json) while a
// loopback server serves the remote sequence files of tests/ads/fixtures/remote, and
// the ad tools of the executable on those files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ads/FileServer.h"

namespace adstest {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  // Binary mode keeps line endings as they are, since the text is compared exactly. A file that
  // cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Result {
  // Stays -1 when the program did not exit by itself, for instance when a signal ended it.
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs the executable with `args` (no shell), from the source root.
Result RunWorksite(const std::vector<std::string>& args) {
  // The process id keeps test processes running at the same time from writing to one file.
  const fs::path out =
      fs::temp_directory_path() / ("worksite_ads_run_" + std::to_string(getpid()) + ".txt");
  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::fopen(out.c_str(), "w");
    // _exit leaves without running the parent's exit handlers or flushing its copied buffers in
    // the child. 127 is also the status when execv fails, so a missing executable shows up as 127.
    if (!f) _exit(127);
    // Descriptors 1 and 2 share one open file, so both streams land in it without overwriting each
    // other.
    dup2(fileno(f), 1);
    dup2(fileno(f), 2);
    std::vector<char*> argv;
    std::string exe = WORKSITE_EXECUTABLE;
    argv.push_back(exe.data());
    // execv wants writable char pointers, so the strings are copied; the pointers in argv stay
    // good because neither copy nor exe changes before the call.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  Result r;
  int status = 0;
  // Waits for the child to end, so the output file is complete when it is read.
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.output = ReadText(out);
  fs::remove(out);
  return r;
}

struct Scenario {
  const char* name;
  const char* scene;
  const char* path;  // served path the facade fetches; "" for no address
  const char* bundleId;
};

class AdScenario : public ::testing::TestWithParam<Scenario> {
 protected:
  static void SetUpTestSuite() {
    // One server is shared by the whole suite; the scenarios just read from it.
    server = new FileServer;
    const fs::path remote = "tests/ads/fixtures/remote";
    server->Serve("/match.json", 200, ReadText(remote / "match.json"));
    server->Serve("/other-case.json", 200, ReadText(remote / "other-case.json"));
    // An HTML body sent with status 200, so the fetch itself succeeds and the content is what is
    // wrong. /missing.json is left unregistered and gives the 404 case.
    server->Serve("/maintenance.json", 200, ReadText(remote / "not-a-file.html"));
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static FileServer* server;
};
FileServer* AdScenario::server = nullptr;

TEST_P(AdScenario, ScriptHolds) {
  const Scenario& s = GetParam();
  const fs::path data = fs::temp_directory_path() /
                        ("worksite_ads_" + std::string(s.name) + "_" + std::to_string(getpid()));
  // Removes what an earlier run with the same process id may have left, so the scenario starts
  // without saved data.
  fs::remove_all(data);
  // An empty path sets an empty JsonAddress rather than the server's root address.
  const std::string address = *s.path ? server->Url(s.path) : "";
  Result r = RunWorksite({"--headless", "--scene", s.scene, "--script",
                          "tests/scenarios/ads_" + std::string(s.name) + ".json", "--data-dir",
                          data.string(), "--bundle-id", s.bundleId, "--set",
                          "PelmoSdk.JsonAddress=" + address});
  fs::remove_all(data);
  EXPECT_EQ(r.status, 0) << r.output;
  // A zero status alone is not enough: the script must also report that its checks held.
  EXPECT_NE(r.output.find("all held"), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Ads, AdScenario,
    ::testing::Values(
        Scenario{"remote_match", "Consent", "/match.json", "com.worksite.game"},
        Scenario{"remote_other_case", "Consent", "/other-case.json", "com.worksite.game"},
        Scenario{"remote_error", "Consent", "/missing.json", "com.worksite.game"},
        Scenario{"remote_bad_body", "Consent", "/maintenance.json", "com.worksite.game"},
        Scenario{"no_address", "Consent", "", "com.worksite.game"},
        Scenario{"pause_sequence", "SdkTest", "", "com.worksite.game"},
        Scenario{"level_pause", "Consent", "", "com.worksite.game"}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST(AdTools, AdsJsonWritesTheServedFile) {
  Result r = RunWorksite({"ads-json", "--config", "tests/ads/fixtures/remote/match-source.json"});
  ASSERT_EQ(r.status, 0) << r.output;
  // The tool's output is the served file plus one newline.
  EXPECT_EQ(r.output, ReadText("tests/ads/fixtures/remote/match.json") + "\n");

  r = RunWorksite({"ads-json", "--config", "tests/ads/fixtures/remote/not-a-file.html"});
  // An unreadable configuration exits with 2 and names the file in the message.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("tests/ads/fixtures/remote/not-a-file.html: "), std::string::npos)
      << r.output;
}

TEST(AdTools, AdsPlanChecksAFileBeforeItIsPublished) {
  Result r = RunWorksite({"ads-plan", "--requests", "2", "--file",
                          "tests/ads/fixtures/remote/other-case.json", "--bundle-id",
                          "com.worksite.game", "--orvo-video"});
  ASSERT_EQ(r.status, 0) << r.output;
  // The plan is printed although the file does not apply to this bundle. Sequence 0 has two slots,
  // so two requests take positions 0 and 1; sequence 1 has one, so request 2 wraps round to
  // position 0. PELMOINTERSTITIAL is shown without being loaded because it always counts as shown.
  EXPECT_EQ(
      r.output,
      "file tests/ads/fixtures/remote/other-case.json: 2 bundle identifiers; does not apply to "
      "com.worksite.game\n"
      "loaded: OrvoVideo (EMPTY and PELMOINTERSTITIAL always count as shown)\n"
      "sequence 0: [3 PELMOINTERSTITIAL, 0 EMPTY] failOver 0 EMPTY, failOver2 0 EMPTY, skipFirst "
      "false\n"
      "  request 1: position 0 PELMOINTERSTITIAL shown\n"
      "  request 2: position 1 EMPTY shown\n"
      "sequence 1: [5 OrvoVideo] failOver 3 PELMOINTERSTITIAL, failOver2 0 EMPTY, skipFirst false\n"
      "  request 1: position 0 OrvoVideo shown\n"
      "  request 2: position 0 OrvoVideo shown\n");
}

}  // namespace
}  // namespace adstest
