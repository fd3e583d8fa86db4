/*
 * Checks the log's four outputs: the standard error echo, the history in memory, the subscribed
 * sinks and the log file. They belong to one static log, so what one test changes would carry over
 * into the next. The fixture therefore turns the echo off and clears the history first, and
 * afterwards closes the file and turns the echo back on. In between, a test switches on just the
 * output it looks at.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace ws {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::ClearHistory();
  }
  void TearDown() override {
    Log::CloseFile();
    Log::SetEchoToStderr(true);
    Log::ClearHistory();
  }
};

TEST_F(LogTest, StderrLinesCarryTheLevelAndEntriesStayWhole) {
  // Under node (the browser build) the standard error is the console, which a test
  // cannot redirect into a file to read back.
  ::testing::internal::CaptureStderr();
  std::fputs("probe", stderr);
  std::fflush(stderr);
  if (::testing::internal::GetCapturedStderr() != "probe")
    GTEST_SKIP() << "the standard error cannot be captured here";
  struct Row {
    LogLevel level;
    const char* text;
    const char* printed;
  };
  const Row rows[] = {
      {LogLevel::Info, "First Run", "[info] First Run\n"},
      {LogLevel::Warning, "two\nlines", "[warning] two\nlines\n"},
      {LogLevel::Error, "", "[error] \n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.printed);
    // Cleared for each row, so that the size check below counts this row's entry alone.
    Log::ClearHistory();
    Log::SetEchoToStderr(true);
    ::testing::internal::CaptureStderr();
    Log::Write(r.level, r.text);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // Off again before the checks, and so that the "quiet" entry after the loop shows that nothing
    // is printed without the echo.
    Log::SetEchoToStderr(false);
    EXPECT_EQ(printed, r.printed);
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_EQ(Log::History()[0].level, r.level);
    EXPECT_EQ(Log::History()[0].text, r.text);
  }
  ::testing::internal::CaptureStderr();
  Log::Info("quiet");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Sinks run over a snapshot: removing a sink (itself or another) inside a sink takes
// effect from the next entry on.
TEST_F(LogTest, SinksRemovedWhileAnEntryIsDeliveredStillGetThatEntry) {
  std::vector<std::string> seen;
  // Declared before the sinks because the lambdas hold them by reference; the ids are filled in
  // once AddSink returns.
  int second = 0, third = 0;
  const int first = Log::AddSink([&](const LogEntry& e) {
    seen.push_back("first:" + e.text);
    Log::RemoveSink(second);
  });
  second = Log::AddSink([&](const LogEntry& e) { seen.push_back("second:" + e.text); });
  third = Log::AddSink([&](const LogEntry& e) {
    seen.push_back("third:" + e.text);
    Log::RemoveSink(third);
  });
  // "a" reaches all three although the first sink has already removed the second. "b" reaches only
  // the first, which then removes an id that is already gone.
  Log::Warning("a");
  Log::Error("b");
  Log::RemoveSink(first);
  Log::Info("c");
  EXPECT_EQ(seen, (std::vector<std::string>{"first:a", "second:a", "third:a", "first:b"}));
}

TEST_F(LogTest, FileHoldsEntriesVerbatimFromTheStartOfTheRun) {
  const std::string path =
      ::testing::TempDir() + "ws_log_test_" + std::to_string(getpid()) + ".txt";
  // Logged before the file exists, yet expected as its first line: opening the file also writes
  // the earlier history.
  Log::Info("before open");
  ASSERT_TRUE(Log::OpenFile(path));
  Log::Warning("index: 3");
  Log::Error("multi\nline");
  Log::CloseFile();
  Log::Info("after close");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "before open\nindex: 3\nmulti\nline\n");
  std::remove(path.c_str());
}

TEST_F(LogTest, UnwritableFileIsReportedNotFatal) {
  EXPECT_FALSE(Log::OpenFile("/nonexistent-folder/x/log.txt"));
  ASSERT_EQ(Log::History().size(), 1u);
  EXPECT_EQ(Log::History()[0].level, LogLevel::Error);
  EXPECT_NE(Log::History()[0].text.find("/nonexistent-folder/x/log.txt"), std::string::npos);
}

}  // namespace
}  // namespace ws
