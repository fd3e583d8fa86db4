/*
 * Runs a table of texts through ParseInt16 and checks the status, value and error text of each
 * result, covering white space, signs, the 16-bit limits and malformed input.
 */
#include <gtest/gtest.h>

#include "platform/xml/ParseInt16.h"

namespace ws {
namespace {

TEST(ParseInt16, WhiteSpaceSignAndRange) {
  using S = Int16Parse::Status;
  struct Row {
    const char* text;
    S status;
    int value;
  };
  // Range is judged by value, not digit count: nineteen digits ending in 1 give 1, while 32768 is
  // one past the top.
  const Row rows[] = {
      {"3", S::Ok, 3},
      {"  42\t", S::Ok, 42},
      {"\r\n7\n", S::Ok, 7},
      {"\v\f9", S::Ok, 9},
      {"+5", S::Ok, 5},
      {" -12 ", S::Ok, -12},
      {"-0", S::Ok, 0},
      {"0000000000000000001", S::Ok, 1},
      {"32767", S::Ok, 32767},
      {"-32768", S::Ok, -32768},
      {"32768", S::OutOfRange, 0},
      {"-32769", S::OutOfRange, 0},
      {"99999999999999999999", S::OutOfRange, 0},
      {"", S::NotANumber, 0},
      {"   ", S::NotANumber, 0},
      {"+", S::NotANumber, 0},
      {"- 5", S::NotANumber, 0},
      {"+-5", S::NotANumber, 0},
      {"5-", S::NotANumber, 0},
      {"1 2", S::NotANumber, 0},
      {"1.0", S::NotANumber, 0},
      {"1,000", S::NotANumber, 0},
      {"0x10", S::NotANumber, 0},
      {"12a", S::NotANumber, 0},
      {"99999999999a", S::NotANumber, 0},  // bad text wins over a too-large value
      {"\xC2\xA0"
       "1",
       S::NotANumber, 0},  // no-break space is not number space
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("'") + r.text + "'");
    Int16Parse p = ParseInt16(r.text);
    EXPECT_EQ(p.status, r.status);
    // Rejected rows expect 0, so no partial number such as the 12 of "12a" may leak out.
    EXPECT_EQ(p.value, r.value);
    EXPECT_EQ(p.ok(), p.error.empty());
    if (!p.ok()) {
      // The message must quote the input unchanged, blanks included.
      EXPECT_NE(p.error.find(std::string("'") + r.text + "'"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace ws
