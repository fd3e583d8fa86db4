/*
 * Pins down the text that numbers and truth values turn into: a table fixes the exact spelling,
 * and a random sweep demands that the text parses back to the same bits. The two widths need
 * different digits: 0.1 + 0.2 takes seventeen as a double but is "0.3" as a float.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "platform/core/TextForms.h"

namespace ws {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TextForms, FixedForms) {
  struct Row {
    double value;
    const char* asDouble;
    const char* asFloat;
  };
  const Row rows[] = {
      {1, "1", "1"},
      {0.5, "0.5", "0.5"},
      {2.2, "2.2", "2.2"},
      {-0.25, "-0.25", "-0.25"},
      {100, "100", "100"},
      {0, "0", "0"},
      {-0.0, "-0", "-0"},
      {0.1 + 0.2, "0.30000000000000004", "0.3"},
      {1e10, "1e+10", "1e+10"},
      {1e-5, "1e-05", "1e-05"},
      {123456789, "123456789", "123456792"},  // float: exact digits tie with "123456790"
      {kInf, "Infinity", "Infinity"},
      {-kInf, "-Infinity", "-Infinity"},
      {kNaN, "NaN", "NaN"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.asDouble);
    EXPECT_EQ(FormatDouble(r.value), r.asDouble);
    // The cast rounds first: 123456789 becomes 123456792, since floats of that size are 8 apart.
    EXPECT_EQ(FormatFloat(float(r.value)), r.asFloat);
  }
  EXPECT_EQ(FormatBool(true), "True");
  EXPECT_EQ(FormatBool(false), "False");
  EXPECT_EQ(FormatInt(-42), "-42");
  // The smallest value has no positive counterpart, so negating it before printing would overflow.
  EXPECT_EQ(FormatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

// Arbitrary bit patterns, subnormals and extremes included, read back bit for bit.
TEST(TextForms, FloatingTextReadsBackAsTheSameValue) {
  // The fixed seed repeats the same patterns on every run.
  std::mt19937_64 bits(7);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t pattern = bits();
    double d;
    float f;
    std::memcpy(&d, &pattern, sizeof d);
    const uint32_t low = uint32_t(pattern);
    std::memcpy(&f, &low, sizeof f);
    // NaN is left out because its text does not carry the payload bits.
    if (!std::isnan(d)) {
      const std::string text = FormatDouble(d);
      const double back = std::strtod(text.c_str(), nullptr);
      // Comparing bytes tells -0 from 0, which == would not.
      ASSERT_EQ(std::memcmp(&back, &d, sizeof d), 0) << text;
    }
    if (!std::isnan(f)) {
      const std::string text = FormatFloat(f);
      const float back = std::strtof(text.c_str(), nullptr);
      ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
    }
  }
}

}  // namespace
}  // namespace ws
