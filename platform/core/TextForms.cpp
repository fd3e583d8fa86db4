#include "platform/core/TextForms.h"

#include <charconv>
#include <cmath>

#include "platform/core/FloatChars.h"

namespace ws {
namespace {

// ToChars (std::to_chars without a format) gives the shortest round-trip text, choosing plain
// or exponent notation by length; it never writes a trailing ".0".
template <typename T>
std::string Shortest(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char buffer[64];
  const auto result = ToChars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatBool(bool value) { return value ? "True" : "False"; }
std::string FormatFloat(float value) { return Shortest(value); }
std::string FormatDouble(double value) { return Shortest(value); }
std::string FormatInt(int64_t value) { return std::to_string(value); }

}  // namespace ws
