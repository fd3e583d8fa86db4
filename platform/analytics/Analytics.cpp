/*
 * Holds the process's single analytics backend and forwards the free functions to it. The default
 * one is built on the first call that finds none installed, so installing nullptr takes effect at
 * the next call.
 */
#include "platform/analytics/Analytics.h"

#include "platform/analytics/JsonLinesAnalytics.h"

namespace ws {

std::string_view GenderName(Gender gender) {
  switch (gender) {
    case Gender::Male:
      return "male";
    case Gender::Female:
      return "female";
    case Gender::Unknown:
      break;
  }
  // Reached for Unknown and for a value outside the enum.
  return "unknown";
}

namespace Analytics {

namespace {
std::unique_ptr<AnalyticsService>& Installed() {
  static std::unique_ptr<AnalyticsService> backend;
  return backend;
}
}  // namespace

AnalyticsService& service() {
  auto& backend = Installed();
  if (!backend) backend = std::make_unique<JsonLinesAnalytics>();
  return *backend;
}

// The previous backend is destroyed here, so a reference obtained earlier from service() must not
// be kept.
void Install(std::unique_ptr<AnalyticsService> backend) { Installed() = std::move(backend); }

void CustomEvent(std::string_view name) { service().CustomEvent(name); }
void SetUserGender(Gender gender) { service().SetUserGender(gender); }
void SetUserBirthYear(int year) { service().SetUserBirthYear(year); }

}  // namespace Analytics
}  // namespace ws
