#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace ws {
namespace {

// Loading threads may log while the main thread does; one lock keeps entries whole.
// Recursive, because a sink may log (its entry goes to the history and to the sinks
// again, which is the sink's own business).
struct LogState {
  std::recursive_mutex mutex;
  std::vector<LogEntry> history;
  std::map<int, Log::Sink> sinks;
  int nextHandle = 1;
  bool echo = true;
  std::FILE* file = nullptr;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}

void WriteVerbatim(std::FILE* file, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), file);
  std::fputc('\n', file);
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.history.push_back(LogEntry{level, std::string(text)});
  // Copy: the history may grow (a sink that logs) and invalidate a reference.
  const LogEntry entry = s.history.back();
  if (s.echo) {
    std::fputs(LevelTag(level), stderr);
    WriteVerbatim(stderr, entry.text);
  }
  if (s.file) {
    WriteVerbatim(s.file, entry.text);
    std::fflush(s.file);  // a crashed run still leaves its log behind
  }
  // Snapshot, so a sink may remove itself (or others) while it runs.
  std::vector<Sink> sinks;
  sinks.reserve(s.sinks.size());
  for (const auto& [handle, sink] : s.sinks) sinks.push_back(sink);
  for (const Sink& sink : sinks) sink(entry);
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

const std::vector<LogEntry>& History() { return State().history; }

void ClearHistory() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.history.clear();
}

int AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  const int handle = s.nextHandle++;
  s.sinks.emplace(handle, std::move(sink));
  return handle;
}

void RemoveSink(int handle) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(handle);
}

void SetEchoToStderr(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

bool OpenFile(const std::string& path) {
  LogState& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "wb");
    if (s.file) {
      for (const LogEntry& e : s.history) WriteVerbatim(s.file, e.text);
      std::fflush(s.file);
      return true;
    }
  }
  Error("Log: cannot create the log file " + path);
  return false;
}

void CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

}  // namespace Log
}  // namespace ws
