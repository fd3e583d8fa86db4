/*
 * Checks that analytics calls end up as JSON lines, in call order, in a file inside the data
 * folder. The fixture points the application at an empty temporary folder, the test makes its
 * calls, then reads the file back as a list of lines to compare. A second test gives the backend a
 * path that cannot become a folder and counts the log entries.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace ws {
namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct AnalyticsTest : ::testing::Test {
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    folder = (std::filesystem::temp_directory_path() /
              ("worksite-analytics-" + std::to_string(getpid())))
                 .string();
    std::filesystem::remove_all(folder);
    Application::SetDataFolder(folder);
  }
  void TearDown() override {
    Analytics::Install(nullptr);
    Application::Reset();
    std::filesystem::remove_all(folder);
  }
  std::string folder;
};

TEST_F(AnalyticsTest, AppendsOneJsonLinePerCallInTheDataFolder) {
  // The default backend, through the free functions the game calls.
  Analytics::CustomEvent("Main Menu");
  Analytics::SetUserGender(Gender::Male);
  Analytics::SetUserBirthYear(1998);
  // The newline has to be written as an escape; a raw one would make Lines return an extra entry.
  Analytics::CustomEvent("Level : \"1\"\n");
  Analytics::SetUserGender(Gender::Unknown);

  EXPECT_EQ(Lines(folder + "/analytics.jsonl"), (std::vector<std::string>{
                                                    R"({"event":"Main Menu"})",
                                                    R"({"gender":"male"})",
                                                    R"({"birthYear":1998})",
                                                    R"({"event":"Level : \"1\"\n"})",
                                                    R"({"gender":"unknown"})",
                                                }));
}

TEST_F(AnalyticsTest, UnwritableFolderLogsOnceAndGoesOn) {
  // The temporary stream closes at the semicolon, leaving a regular file where the path below
  // needs a folder.
  std::ofstream(folder + "-file") << "not a folder";
  JsonLinesAnalytics analytics(folder + "-file/sub");
  Log::ClearHistory();
  analytics.CustomEvent("a");
  analytics.CustomEvent("b");
  ASSERT_EQ(Log::History().size(), 1u);
  EXPECT_NE(Log::History()[0].text.find(folder + "-file/sub/analytics.jsonl"), std::string::npos);
  std::filesystem::remove(folder + "-file");
}

}  // namespace
}  // namespace ws
