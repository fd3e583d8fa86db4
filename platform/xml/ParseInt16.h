// Whole-number text as the feeds write it: a 16-bit signed integer in decimal.
//
// Accepted: optional white space (space, tab, line feed, vertical tab, form feed,
// carriage return) before and after, one optional sign ("+" or "-") directly before
// the digits, one or more ASCII digits (leading zeros allowed), and a value within
// -32768..32767. Anything else is either not a number ("", "12a", "- 5", "1.0",
// "0x10") or out of range ("32768", "-99999999999").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ws {

struct Int16Parse {
  enum class Status { Ok, NotANumber, OutOfRange };
  Status status = Status::NotANumber;
  int16_t value = 0;  // 0 unless ok()
  std::string error;  // empty when ok(), else one line quoting the text

  bool ok() const { return status == Status::Ok; }
};

Int16Parse ParseInt16(std::string_view text);

}  // namespace ws
