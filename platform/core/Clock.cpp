/*
 * Now takes the first source that yields a value, trying the DateTime stored in the shared State,
 * then the parsed setting, then the system's local time. The setting is read afresh on each call
 * that finds no fixed value. SetFixed validates before it stores, so Now returns the stored value
 * without checking it again.
 */
#include "platform/core/Clock.h"

#include <cassert>
#include <charconv>
#include <ctime>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace ws::Clock {
namespace {

constexpr const char* kDateKey = "clock.date";

struct State {
  std::optional<DateTime> fixed;
  std::string reportedBadDate;  // the bad setting already logged
};

State& S() {
  static State state;
  return state;
}

// Digits are checked first because from_chars alone would accept a leading minus and stop without
// an error at a stray character, as in "12x4".
bool ParseField(std::string_view text, int& out) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc();
}

bool ValidTime(const DateTime& t) {
  return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 &&
         t.second <= 60;
}

DateTime SystemNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // 1900 divides by 100 but not by 400, so its February keeps 28 days; 2000 gets 29. The month
  // check above keeps the index inside kDays.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<DateTime> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  DateTime d;
  if (!ParseField(text.substr(0, 4), d.year) || !ParseField(text.substr(5, 2), d.month) ||
      !ParseField(text.substr(8, 2), d.day) || !IsValidDate(d.year, d.month, d.day)) {
    return std::nullopt;
  }
  return d;
}

DateTime Now() {
  State& s = S();
  if (s.fixed) return *s.fixed;
  const std::string setting = Settings::GetString(kDateKey);
  if (!setting.empty()) {
    if (auto date = ParseDate(setting)) return *date;
    // Logs each bad text once in a row, since Now may run many times with the same setting.
    if (s.reportedBadDate != setting) {
      s.reportedBadDate = setting;
      Log::Error("Clock: the setting " + std::string(kDateKey) + "=" + setting +
                 " is not a YYYY-MM-DD date; using the system clock");
    }
  }
  return SystemNow();
}

void SetFixed(const DateTime& at) {
  const bool valid = IsValidDate(at.year, at.month, at.day) && ValidTime(at);
  assert(valid && "Clock::SetFixed: not a real date and time");
  if (valid) S().fixed = at;
}

void SetFixedDate(int year, int month, int day) { SetFixed(DateTime{year, month, day}); }

void ClearFixed() { S().fixed.reset(); }

}  // namespace ws::Clock
