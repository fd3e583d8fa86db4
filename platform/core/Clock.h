// The local date and time. Tests fix it with SetFixed/SetFixedDate; a run fixes the
// date with the setting clock.date=YYYY-MM-DD (time of day then 00:00:00). A fixed
// clock does not advance. Precedence: SetFixed*, then the setting, then the system.
#pragma once

#include <optional>
#include <string_view>

namespace ws {

struct DateTime {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..60 (leap second)
  bool operator==(const DateTime&) const = default;
};

namespace Clock {

DateTime Now();

// Misuse (an impossible date) asserts; release builds keep the clock as it was.
void SetFixed(const DateTime& at);
void SetFixedDate(int year, int month, int day);
void ClearFixed();

// "YYYY-MM-DD" of a real calendar date (leap years checked), else nullopt.
std::optional<DateTime> ParseDate(std::string_view text);
bool IsValidDate(int year, int month, int day);

}  // namespace Clock
}  // namespace ws
