// The portable float text forms against the standard library's <charconv>, over the
// values log lines and saves meet and many random bit patterns: the browser build
// relies on them matching character for character.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "platform/core/FloatChars.h"

namespace ws {
namespace {

template <typename T>
std::string Library(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

template <typename T, typename Bits>
T FromBits(Bits b) {
  T v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

TEST(FloatChars, ChosenValuesMatchTheLibrary) {
  const float floats[] = {1,     0.5f,        2.2f,         -0.25f,        100,     1e10f,
                          1e-5f, 123456792.f, 16777216.f,   3.4028235e38f, 1e-45f,  1.17549435e-38f,
                          0.1f,  1234567.5f,  9.999999e-5f, 7e22f,         65536.f, -0.0f};
  for (float f : floats) EXPECT_EQ(PortableShortest(f), Library(f)) << f;
  const double doubles[] = {1,
                            0.1,
                            2.2,
                            1e21,
                            1e22,
                            123456789,
                            1e15 + 0.5,
                            5e-324,
                            1.7976931348623157e308,
                            9007199254740993.0,
                            0.000123,
                            1e-7,
                            4.35,
                            2.5e-5,
                            -1e100,
                            -0.0};
  for (double d : doubles) EXPECT_EQ(PortableShortest(d), Library(d)) << d;
}

TEST(FloatChars, RandomBitPatternsMatchTheLibrary) {
  std::mt19937_64 rng(25);
  int floatMismatches = 0, doubleMismatches = 0;
  for (int i = 0; i < 200000; ++i) {
    const float f = FromBits<float>(static_cast<uint32_t>(rng()));
    if (std::isfinite(f) && PortableShortest(f) != Library(f) && ++floatMismatches <= 5)
      ADD_FAILURE() << "float " << Library(f) << " printed " << PortableShortest(f);
    const double d = FromBits<double>(static_cast<uint64_t>(rng()));
    if (std::isfinite(d) && PortableShortest(d) != Library(d) && ++doubleMismatches <= 5)
      ADD_FAILURE() << "double " << Library(d) << " printed " << PortableShortest(d);
  }
  EXPECT_EQ(floatMismatches, 0);
  EXPECT_EQ(doubleMismatches, 0);
}

TEST(FloatChars, ParsingMatchesTheLibrary) {
  const char* texts[] = {"1",         "0.5",   "-2.25",        "1e10",   "1E-5", "123456792", ".5",
                         "5.",        "1e",    "1e+",          "",       "-",    "+1",        " 1",
                         "abc",       "1e999", "-1e999",       "1e-999", "0x10", "12abc",     "inf",
                         "-Infinity", "nan",   "3.4028236e38", "7.0e-46"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    const char* end = t + std::strlen(t);
    double a = -7, b = -7;
    auto ra = PortableFromChars(t, end, a);
    auto rb = std::from_chars(t, end, b);
    EXPECT_EQ(ra.ec, rb.ec);
    EXPECT_EQ(ra.ptr - t, rb.ptr - t);
    if (rb.ec == std::errc() && !std::isnan(b)) EXPECT_EQ(a, b);
    float fa = -7, fb = -7;
    auto sa = PortableFromChars(t, end, fa);
    auto sb = std::from_chars(t, end, fb);
    EXPECT_EQ(sa.ec, sb.ec);
    EXPECT_EQ(sa.ptr - t, sb.ptr - t);
    if (sb.ec == std::errc() && !std::isnan(fb)) EXPECT_EQ(fa, fb);
  }
}

}  // namespace
}  // namespace ws
