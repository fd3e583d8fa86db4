// The engine log: plain text entries with a level. Entries may contain line breaks and
// are kept whole. Every entry is kept in memory for the run (scripts and tests match
// against it) and passed to the sinks (stderr by default; a file with --log).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Every entry logged since start-up (or since ClearHistory).
const std::vector<LogEntry>& History();
void ClearHistory();

using Sink = std::function<void(const LogEntry&)>;
// Sinks receive each entry as it is logged. Returns a handle for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int handle);
// Whether the default stderr sink prints (off in tests that capture).
void SetEchoToStderr(bool on);

// Also writes every entry to `path` (--log FILE): the text verbatim, without level or
// time prefix, then a newline. The file starts with the entries logged so far, so it
// holds the whole run. Replaces a file opened before. Returns false (and logs an
// error) when the file cannot be created.
bool OpenFile(const std::string& path);
void CloseFile();
}  // namespace Log

}  // namespace ws
