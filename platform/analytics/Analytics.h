// The analytics service: custom events and two facts about the player (gender and
// birth year). Game code calls the free functions; the installed backend sends them.
// The default backend is the desktop one (JsonLinesAnalytics), which appends to
// analytics.jsonl in the user data folder; a phone build installs its own.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ws {

enum class Gender { Unknown, Male, Female };
// "unknown", "male", "female".
std::string_view GenderName(Gender gender);

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void CustomEvent(std::string_view name) = 0;
  virtual void SetUserGender(Gender gender) = 0;
  virtual void SetUserBirthYear(int year) = 0;
};

namespace Analytics {

void CustomEvent(std::string_view name);
void SetUserGender(Gender gender);
void SetUserBirthYear(int year);

// The installed backend (the desktop one until Install is called).
AnalyticsService& service();
// Replaces the backend; nullptr goes back to the desktop one.
void Install(std::unique_ptr<AnalyticsService> backend);

}  // namespace Analytics
}  // namespace ws
