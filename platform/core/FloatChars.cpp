/*
 * Turns float and double into text and back, through <charconv> where the library has the
 * floating-point forms and otherwise through the portable code here. For writing, Shortest asks
 * ShortestAt for one more digit at a time until the text reads back as the value, then picks
 * between the Plain and Scientific layouts of that Decimal. For reading, ParsePortable finds where
 * the number ends and gives just that stretch to strtof or strtod. The portable path is compiled
 * in both cases, because the Portable functions call it directly.
 */
#include "platform/core/FloatChars.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ws {

namespace {

template <typename T>
T Read(const char* text) {
  // A float is read with strtof because going through double would round twice and could land on a
  // neighbouring float.
  if constexpr (std::is_same_v<T, float>)
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

// Digits and exponent of a decimal d.ddd × 10^exp.
struct Decimal {
  // No decimal point and no trailing zeros; the first digit is not zero.
  std::string digits;
  // Power of ten of the first digit: 1200 is digits "12" with exp 3.
  int exp = 0;
};

// Digits "123" with exp 5 give "1.23e+05"; the exponent has at least two digits.
std::string Scientific(const Decimal& d) {
  std::string s(1, d.digits[0]);
  if (d.digits.size() > 1) {
    s += '.';
    s.append(d.digits, 1);
  }
  char e[16];  // room for any int exponent
  std::snprintf(e, sizeof e, "e%c%02d", d.exp < 0 ? '-' : '+', std::abs(d.exp));
  return s + e;
}

// By position of the point: "15" with exp -3 gives "0.0015", "12" with exp 3 gives "1200", "123"
// with exp 1 gives "12.3".
std::string Plain(const Decimal& d) {
  const int n = static_cast<int>(d.digits.size());
  if (d.exp < 0) return "0." + std::string(static_cast<size_t>(-d.exp - 1), '0') + d.digits;
  if (d.exp >= n - 1) return d.digits + std::string(static_cast<size_t>(d.exp - (n - 1)), '0');
  return d.digits.substr(0, static_cast<size_t>(d.exp + 1)) + "." +
         d.digits.substr(static_cast<size_t>(d.exp + 1));
}

// The P-digit decimal printf rounds |v| to, and its neighbours one unit of the last
// digit away; the nearest of those that reads back as v, or none.
template <typename T>
bool ShortestAt(T v, int p, Decimal& out) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(v));
  const char* e = std::strchr(buf, 'e');
  std::string digits;
  for (const char* c = buf; c < e; ++c)
    if (*c != '.') digits += *c;
  const int exp = std::atoi(e + 1);
  // The digits as one integer, so that a step of one is a unit of the last place; the candidate's
  // value is c × 10^(exp - (p - 1)).
  const unsigned long long m = std::strtoull(digits.c_str(), nullptr, 10);
  bool found = false;
  long double best = 0;
  // Just below a power of two the floats lie closer together, so printf's nearest decimal can miss
  // on that side while a farther neighbour on the other side still reads back.
  for (long long delta : {0LL, 1LL, -1LL}) {
    unsigned long long c = m + delta;
    if (c == 0) continue;
    std::snprintf(buf, sizeof buf, "%llue%d", c, exp - (p - 1));
    if (Read<T>(buf) != v) continue;
    const long double off = std::fabs(std::strtold(buf, nullptr) - static_cast<long double>(v));
    // On equal distance the earlier candidate stays, which puts printf's own rounding first.
    if (found && off >= best) continue;
    found = true;
    best = off;
    std::string s = std::to_string(c);
    // Taken from the real length of c: with p = 2 and exp 0, 99 + 1 = 100 gives exp 1, and 10 - 1
    // = 9 gives exp -1.
    out.exp = exp - (p - 1) + static_cast<int>(s.size()) - 1;  // c may have gained a digit
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    out.digits = s;
  }
  return found;
}

// Needs a finite value. max_digits10 digits are enough to read any such value back, so the loop
// leaves d filled, and counting up from 1 makes the first hit the shortest.
template <typename T>
std::string Shortest(T value) {
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const T v = std::fabs(value);
  Decimal d;
  for (int p = 1; p <= std::numeric_limits<T>::max_digits10; ++p)
    if (ShortestAt(v, p, d)) break;
  std::string sci = Scientific(d);
  std::string plain = Plain(d);
  // Plain text of an integer may show every digit at no cost in length; of texts of
  // the same length the exact one is nearest.
  if (d.exp >= static_cast<int>(d.digits.size()) - 1) {
    // The largest double has 309 digits before the point, so this fits.
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(v));
    // The float 123456792 needs only the digits "12345679", so plain is "123456790"; the exact
    // text is as long and replaces it.
    if (std::strlen(exact) == plain.size()) plain = exact;
  }
  // 10000 ties with "1e+04" at five characters and stays plain; 100000 loses to "1e+05".
  const std::string& pick = plain.size() <= sci.size() ? plain : sci;
  return (value < 0 ? "-" : "") + pick;
}

// On failure value keeps what it held; the returned pointer is first when nothing matched, and the
// end of the number when it was out of range.
template <typename T>
std::from_chars_result ParsePortable(const char* first, const char* last, T& value) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const char* digits = p;
  while (p < last && *p >= '0' && *p <= '9') ++p;
  const char* dot = p;
  if (p < last && *p == '.') {
    ++p;
    while (p < last && *p >= '0' && *p <= '9') ++p;
  }
  // The point is not counted as a digit, so "." and "-" fail here while ".5" and "5." pass.
  if (p - digits - (p > dot ? 1 : 0) <= 0) {  // neither integer nor fraction digits
    // Nine characters are enough for "-infinity", the longest word accepted.
    std::string word(first, static_cast<size_t>(std::min<std::ptrdiff_t>(last - first, 9)));
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool negative = !word.empty() && word[0] == '-';
    const std::string w = negative ? word.substr(1) : word;
    const T sign = negative ? T(-1) : T(1);
    // Tested before "inf", which would also match and leave "inity" unread.
    if (w.rfind("infinity", 0) == 0)
      return value = sign * std::numeric_limits<T>::infinity(),
             std::from_chars_result{digits + 8, std::errc()};
    if (w.rfind("inf", 0) == 0)
      return value = sign * std::numeric_limits<T>::infinity(),
             std::from_chars_result{digits + 3, std::errc()};
    if (w.rfind("nan", 0) == 0)
      return value = std::numeric_limits<T>::quiet_NaN(),
             std::from_chars_result{digits + 3, std::errc()};
    return {first, std::errc::invalid_argument};
  }
  // The exponent is taken only if a digit follows: "1e+" ends after the 1.
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    if (q < last && *q >= '0' && *q <= '9') {
      while (q < last && *q >= '0' && *q <= '9') ++q;
      p = q;
    }
  }
  // The input need not be null-terminated, and the copy keeps strtod from reading further than the
  // scan did: of "0x10" only "0" is converted.
  const std::string text(first, p);
  errno = 0;
  const T parsed = Read<T>(text.c_str());
  // ERANGE may also be set for a subnormal result, which is still usable, so only infinity and
  // zero count as out of range.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
    return {p, std::errc::result_out_of_range};
  value = parsed;
  return {p, std::errc()};
}

// Copies all of the text or none of it and adds no terminating null. Unused when the library's own
// forms are chosen below.
[[maybe_unused]] std::to_chars_result Write(char* first, char* last, const std::string& text) {
  if (last - first < static_cast<std::ptrdiff_t>(text.size()))
    return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

}  // namespace

std::string PortableShortest(float value) { return Shortest(value); }
std::string PortableShortest(double value) { return Shortest(value); }
std::from_chars_result PortableFromChars(const char* f, const char* l, double& v) {
  return ParsePortable(f, l, v);
}
std::from_chars_result PortableFromChars(const char* f, const char* l, float& v) {
  return ParsePortable(f, l, v);
}

#if defined(__cpp_lib_to_chars)
std::to_chars_result ToChars(char* f, char* l, float v) { return std::to_chars(f, l, v); }
std::to_chars_result ToChars(char* f, char* l, double v) { return std::to_chars(f, l, v); }
std::from_chars_result FromChars(const char* f, const char* l, float& v) {
  return std::from_chars(f, l, v);
}
std::from_chars_result FromChars(const char* f, const char* l, double& v) {
  return std::from_chars(f, l, v);
}
#else
// NaN and infinity are answered here because Shortest handles finite values only; the sign of a
// NaN is dropped.
std::to_chars_result ToChars(char* f, char* l, float v) {
  return Write(f, l,
               std::isnan(v)   ? "nan"
               : std::isinf(v) ? (v < 0 ? "-inf" : "inf")
                               : Shortest(v));
}
std::to_chars_result ToChars(char* f, char* l, double v) {
  return Write(f, l,
               std::isnan(v)   ? "nan"
               : std::isinf(v) ? (v < 0 ? "-inf" : "inf")
                               : Shortest(v));
}
std::from_chars_result FromChars(const char* f, const char* l, float& v) {
  return ParsePortable(f, l, v);
}
std::from_chars_result FromChars(const char* f, const char* l, double& v) {
  return ParsePortable(f, l, v);
}
#endif

}  // namespace ws
