// Text forms of plain values as they appear in log lines. Every form is fixed so that
// scripts and tests can match log lines exactly.
//
//   bool            "True" / "False"
//   float, double   the shortest decimal text that reads back as the same value:
//                   "1", "0.5", "2.2", "-0.25", "100". Magnitudes that are shorter
//                   in exponent form use it: "1e+10", "1e-05" (at least two exponent
//                   digits). Of two texts of equal length the one nearer the value
//                   wins, so large floats print their exact digits ("123456792").
//                   Negative zero is "-0". Infinities are "Infinity" and
//                   "-Infinity", not-a-number is "NaN".
//   integers        plain decimal, "-" for negatives.
#pragma once

#include <cstdint>
#include <string>

namespace ws {

std::string FormatBool(bool value);
std::string FormatFloat(float value);
std::string FormatDouble(double value);
std::string FormatInt(int64_t value);

}  // namespace ws
