// Desktop and headless analytics backend: every call appends one JSON object and a
// line feed to <folder>/analytics.jsonl, so a run leaves a readable record:
//
//   {"event":"Level : 1"}
//   {"gender":"male"}
//   {"birthYear":1998}
//
// The folder is the user data folder (Application::dataFolder(), --data-dir) unless
// one is given. A file that cannot be written logs one error per backend and the call
// is dropped; the game goes on.
#pragma once

#include <string>

#include "platform/analytics/Analytics.h"

namespace ws {

class JsonLinesAnalytics : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // `folder` "" means the user data folder at the time of each call.
  explicit JsonLinesAnalytics(std::string folder = "");

  void CustomEvent(std::string_view name) override;
  void SetUserGender(Gender gender) override;
  void SetUserBirthYear(int year) override;

  // The file the next call appends to.
  std::string path() const;

 private:
  void AppendLine(const std::string& json);

  std::string folder_;
  bool reportedFailure_ = false;
};

}  // namespace ws
