/*
 * Writes each analytics call as one compact JSON object on its own line. The public event methods
 * build the object and AppendLine does the file work, opening and closing the file each time, so
 * no handle stays open between calls.
 */
#include "platform/analytics/JsonLinesAnalytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace ws {

JsonLinesAnalytics::JsonLinesAnalytics(std::string folder) : folder_(std::move(folder)) {}

std::string JsonLinesAnalytics::path() const {
  std::string folder = folder_.empty() ? Application::dataFolder() : folder_;
  return (std::filesystem::path(folder) / kFileName).string();
}

void JsonLinesAnalytics::CustomEvent(std::string_view name) {
  // Invalid UTF-8 in an event name is replaced rather than refused: the line stays JSON.
  AppendLine(nlohmann::json{{"event", std::string(name)}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalytics::SetUserGender(Gender gender) {
  AppendLine(nlohmann::json{{"gender", std::string(GenderName(gender))}}.dump());
}

void JsonLinesAnalytics::SetUserBirthYear(int year) {
  AppendLine(nlohmann::json{{"birthYear", year}}.dump());
}

void JsonLinesAnalytics::AppendLine(const std::string& json) {
  std::string file = path();
  std::error_code ec;
  // The error code overload does not throw on a file system error; a missing folder shows up below
  // as a failed stream.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  // Binary mode keeps the line feed a single byte on Windows too.
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << json << '\n';
  // Flushing first lets a failed write show in the stream state tested next.
  out.flush();
  if (!out && !reportedFailure_) {
    reportedFailure_ = true;
    Log::Error("Analytics: cannot write " + file);
  }
}

}  // namespace ws
