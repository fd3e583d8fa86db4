// Float and double to and from text without locale, as <charconv> gives them. Where
// the standard library lacks the floating-point forms of std::to_chars and
// std::from_chars (the browser build's libc++), a portable version over printf and
// strtod takes their place with the same results:
//
//   ToChars    the shortest text that reads back as the same value, plain or exponent
//              notation by length (plain on a tie), and of several texts of that length
//              the one nearest the value ("123456792" for that float, not "123456790").
//   FromChars  a decimal number at `first`, no leading space or '+'; the result tells
//              where it ended and whether it was out of range, as std::from_chars does.
#pragma once

#include <charconv>
#include <string>

namespace ws {

std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

// The portable versions, used where the library has none; exposed for the tests that
// compare them with the library's. Finite values only.
std::string PortableShortest(float value);
std::string PortableShortest(double value);
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value);
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value);

}  // namespace ws
