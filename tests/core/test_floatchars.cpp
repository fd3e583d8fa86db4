// The portable float text forms: known texts (what <charconv> gives for them), exact
// read-back over many random bit patterns, and, where the standard library has the
// floating-point forms of <charconv>, character for character against it. The browser
// build relies on the portable forms; its library has none to compare with, so there
// the tables and the read-back carry the check.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "platform/core/FloatChars.h"

namespace ws {
namespace {

// The library's shortest text, where it has one.
template <typename T>
std::optional<std::string> Library(T v) {
#if defined(__cpp_lib_to_chars)
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
#else
  (void)v;
  return std::nullopt;
#endif
}

template <typename T>
std::optional<std::from_chars_result> LibraryParse(const char* first, const char* last, T& v) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, v);
#else
  (void)first, (void)last, (void)v;
  return std::nullopt;
#endif
}

template <typename T, typename Bits>
T FromBits(Bits b) {
  T v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// What the game's own text form (ToChars) gives: the library's or the portable one.
template <typename T>
std::string GameText(T v) {
  char buf[64];
  auto r = ToChars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TEST(FloatChars, KnownValuesPrintAsTheShortestText) {
  struct FloatRow {
    float value;
    const char* text;
  };
  const FloatRow floats[] = {
      {1, "1"},
      {0.5f, "0.5"},
      {2.2f, "2.2"},
      {-0.25f, "-0.25"},
      {100, "100"},
      {1e10f, "1e+10"},
      {1e-5f, "1e-05"},
      {123456792.f, "123456792"},  // not 123456790, which reads back the same but is farther
      {16777216.f, "16777216"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},
      {1.17549435e-38f, "1.1754944e-38"},
      {0.1f, "0.1"},
      {1234567.5f, "1234567.5"},
      {9.999999e-5f, "9.999999e-05"},
      {7e22f, "7e+22"},
      {65536.f, "65536"},
      {-0.0f, "-0"},
  };
  for (const FloatRow& r : floats) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(PortableShortest(r.value), r.text);
    EXPECT_EQ(GameText(r.value), r.text);
    if (auto lib = Library(r.value)) {
      EXPECT_EQ(*lib, r.text);
    }
  }
  struct DoubleRow {
    double value;
    const char* text;
  };
  const DoubleRow doubles[] = {
      {1, "1"},
      {0.1, "0.1"},
      {2.2, "2.2"},
      {1e21, "1e+21"},
      {1e22, "1e+22"},
      {123456789, "123456789"},
      {1e15 + 0.5, "1000000000000000.5"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {9007199254740993.0, "9007199254740992"},
      {0.000123, "0.000123"},
      {1e-7, "1e-07"},
      {4.35, "4.35"},
      {2.5e-5, "2.5e-05"},
      {-1e100, "-1e+100"},
      {-0.0, "-0"},
  };
  for (const DoubleRow& r : doubles) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(PortableShortest(r.value), r.text);
    EXPECT_EQ(GameText(r.value), r.text);
    if (auto lib = Library(r.value)) {
      EXPECT_EQ(*lib, r.text);
    }
  }
}

TEST(FloatChars, RandomBitPatternsReadBackExactlyAndMatchTheLibrary) {
  // Without a library to compare with (the browser build) the portable forms run under
  // node about ten times slower, so fewer patterns keep the run short.
  const int patterns = Library(1.0f) ? 200000 : 25000;
  std::mt19937_64 rng(25);
  int floatMismatches = 0, doubleMismatches = 0;
  auto report = [](int& count, const std::string& what) {
    if (++count <= 5) ADD_FAILURE() << what;
  };
  for (int i = 0; i < patterns; ++i) {
    const float f = FromBits<float>(static_cast<uint32_t>(rng()));
    if (std::isfinite(f)) {
      const std::string text = PortableShortest(f);
      float back = 0;
      const auto r = PortableFromChars(text.data(), text.data() + text.size(), back);
      const auto lib = Library(f);
      if (r.ec != std::errc() || back != f || std::strtof(text.c_str(), nullptr) != f)
        report(floatMismatches, "float printed " + text + " does not read back");
      else if (lib && *lib != text)
        report(floatMismatches, "float " + *lib + " printed " + text);
    }
    const double d = FromBits<double>(static_cast<uint64_t>(rng()));
    if (std::isfinite(d)) {
      const std::string text = PortableShortest(d);
      double back = 0;
      const auto r = PortableFromChars(text.data(), text.data() + text.size(), back);
      const auto lib = Library(d);
      if (r.ec != std::errc() || back != d || std::strtod(text.c_str(), nullptr) != d)
        report(doubleMismatches, "double printed " + text + " does not read back");
      else if (lib && *lib != text)
        report(doubleMismatches, "double " + *lib + " printed " + text);
    }
  }
  EXPECT_EQ(floatMismatches, 0);
  EXPECT_EQ(doubleMismatches, 0);
}

TEST(FloatChars, ParsingKnownTextsAsTheLibraryDoes) {
  const auto ok = std::errc(), bad = std::errc::invalid_argument,
             range = std::errc::result_out_of_range;
  const double inf = HUGE_VAL;
  struct Row {
    const char* text;
    std::errc doubleEc;
    long used;  // characters read (both types)
    double doubleValue;
    std::errc floatEc;
    float floatValue;  // -7 (untouched) on an error
  };
  const Row rows[] = {
      {"1", ok, 1, 1, ok, 1},
      {"0.5", ok, 3, 0.5, ok, 0.5f},
      {"-2.25", ok, 5, -2.25, ok, -2.25f},
      {"1e10", ok, 4, 1e10, ok, 1e10f},
      {"1E-5", ok, 4, 1e-5, ok, 1e-5f},
      {"123456792", ok, 9, 123456792, ok, 123456792.f},
      {".5", ok, 2, 0.5, ok, 0.5f},
      {"5.", ok, 2, 5, ok, 5},
      {"1e", ok, 1, 1, ok, 1},   // an exponent without digits is not read
      {"1e+", ok, 1, 1, ok, 1},  //
      {"", bad, 0, -7, bad, -7},
      {"-", bad, 0, -7, bad, -7},
      {"+1", bad, 0, -7, bad, -7},
      {" 1", bad, 0, -7, bad, -7},
      {"abc", bad, 0, -7, bad, -7},
      {"1e999", range, 5, -7, range, -7},
      {"-1e999", range, 6, -7, range, -7},
      {"1e-999", range, 6, -7, range, -7},
      {"0x10", ok, 1, 0, ok, 0},
      {"12abc", ok, 2, 12, ok, 12},
      {"inf", ok, 3, inf, ok, HUGE_VALF},
      {"-Infinity", ok, 9, -inf, ok, -HUGE_VALF},
      {"3.4028236e38", ok, 12, 3.4028236e38, range, -7},  // past the largest float
      {"7.0e-46", ok, 7, 7.0e-46, range, -7},             // below the smallest float
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const char* end = r.text + std::strlen(r.text);
    double d = -7;
    auto rd = PortableFromChars(r.text, end, d);
    EXPECT_EQ(rd.ec, r.doubleEc);
    EXPECT_EQ(rd.ptr - r.text, r.used);
    EXPECT_EQ(d, r.doubleValue);
    float f = -7;
    auto rf = PortableFromChars(r.text, end, f);
    EXPECT_EQ(rf.ec, r.floatEc);
    EXPECT_EQ(rf.ptr - r.text, r.used);
    EXPECT_EQ(f, r.floatValue);
    double ld = -7;
    if (auto lib = LibraryParse(r.text, end, ld)) {
      EXPECT_EQ(lib->ec, r.doubleEc);
      EXPECT_EQ(lib->ptr - r.text, r.used);
      EXPECT_EQ(ld, r.doubleValue);
    }
    float lf = -7;
    if (auto lib = LibraryParse(r.text, end, lf)) {
      EXPECT_EQ(lib->ec, r.floatEc);
      EXPECT_EQ(lib->ptr - r.text, r.used);
      EXPECT_EQ(lf, r.floatValue);
    }
  }
  // "nan" reads as a NaN, three characters.
  const char* nan = "nan";
  double d = 0;
  float f = 0;
  EXPECT_EQ(PortableFromChars(nan, nan + 3, d).ptr, nan + 3);
  EXPECT_TRUE(std::isnan(d));
  EXPECT_EQ(PortableFromChars(nan, nan + 3, f).ptr, nan + 3);
  EXPECT_TRUE(std::isnan(f));
}

}  // namespace
}  // namespace ws
