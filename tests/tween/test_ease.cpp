// Every ease lands on 0 and 1 at the ends and follows its textbook curve in between.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

namespace ws {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The gap of 1 between c3 and c1 makes the back curve c3·x³ - c1·x² end on 1 at x = 1. c2 works
// out to about 2.5949 and serves the in-out back curve alone.
constexpr double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
constexpr double c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5;

double OutBounce(double x) {
  const double n1 = 7.5625, d1 = 2.75;
  if (x < 1 / d1) return n1 * x * x;
  if (x < 2 / d1) return n1 * std::pow(x - 1.5 / d1, 2) + 0.75;
  if (x < 2.5 / d1) return n1 * std::pow(x - 2.25 / d1, 2) + 0.9375;
  return n1 * std::pow(x - 2.625 / d1, 2) + 0.984375;
}

struct EaseRow {
  Ease ease;
  const char* name;
  // A plain function pointer, so the lambdas in the table must stay captureless to convert to it.
  double (*formula)(double x);
};

// The curves as usually published, written with pow so they do not share the
// implementation's factoring.
const EaseRow kEases[] = {
    {Ease::Linear, "Linear", [](double x) { return x; }},
    {Ease::InQuad, "InQuad", [](double x) { return x * x; }},
    {Ease::OutQuad, "OutQuad", [](double x) { return 1 - std::pow(1 - x, 2); }},
    {Ease::InOutQuad, "InOutQuad",
     [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {Ease::InCubic, "InCubic", [](double x) { return std::pow(x, 3); }},
    {Ease::OutCubic, "OutCubic", [](double x) { return 1 - std::pow(1 - x, 3); }},
    {Ease::InOutCubic, "InOutCubic",
     [](double x) { return x < 0.5 ? 4 * std::pow(x, 3) : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {Ease::InQuart, "InQuart", [](double x) { return std::pow(x, 4); }},
    {Ease::OutQuart, "OutQuart", [](double x) { return 1 - std::pow(1 - x, 4); }},
    {Ease::InOutQuart, "InOutQuart",
     [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
    {Ease::InSine, "InSine", [](double x) { return 1 - std::cos(x * kPi / 2); }},
    {Ease::OutSine, "OutSine", [](double x) { return std::sin(x * kPi / 2); }},
    {Ease::InOutSine, "InOutSine", [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
    {Ease::InExpo, "InExpo", [](double x) { return std::pow(2, 10 * x - 10); }},
    {Ease::OutExpo, "OutExpo", [](double x) { return 1 - std::pow(2, -10 * x); }},
    {Ease::InOutExpo, "InOutExpo",
     [](double x) {
       return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
     }},
    {Ease::InBack, "InBack", [](double x) { return c3 * x * x * x - c1 * x * x; }},
    {Ease::OutBack, "OutBack",
     [](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); }},
    {Ease::InOutBack, "InOutBack",
     [](double x) {
       return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                      : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
     }},
    {Ease::InElastic, "InElastic",
     [](double x) { return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4); }},
    {Ease::OutElastic, "OutElastic",
     [](double x) { return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1; }},
    {Ease::InOutElastic, "InOutElastic",
     [](double x) {
       // At x = 0.5 the sine argument is -1.125 * c5, a quarter turn back, so the sine is -1 and
       // both halves give 0.5. The offset 11.125 is what joins them.
       return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                      : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
     }},
    {Ease::InBounce, "InBounce", [](double x) { return 1 - OutBounce(1 - x); }},
    {Ease::OutBounce, "OutBounce", [](double x) { return OutBounce(x); }},
    {Ease::InOutBounce, "InOutBounce",
     [](double x) {
       // Each half squeezes a full bounce into half the range. For x = 0.3 this is (1 -
       // OutBounce(0.4)) / 2 = (1 - 0.91) / 2 = 0.045.
       return x < 0.5 ? (1 - OutBounce(1 - 2 * x)) / 2 : (1 + OutBounce(2 * x - 1)) / 2;
     }},
};

TEST(Ease, EndsExactAndCurveMatchesFormula) {
  // One point in each half, so both branches of the in-out curves are checked.
  const double samples[] = {0.3, 0.8};
  for (const EaseRow& row : kEases) {
    SCOPED_TRACE(row.name);
    // The ends are compared with literals, not with the formula, because some formulas miss them:
    // InExpo gives 2^-10 at 0, and OutExpo gives 1 - 2^-10 at 1.
    EXPECT_EQ(EaseProgress(row.ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseProgress(row.ease, 1.0f), 1.0f);
    for (double x : samples)
      EXPECT_NEAR(EaseProgress(row.ease, static_cast<float>(x)), row.formula(x), 1e-5) << "t=" << x;
  }
}

// The clamp concerns the progress going in, not the result. Inside the range a curve may still
// pass 1, as OutBack does at 0.8 with about 1.046.
TEST(Ease, ProgressOutsideTheTweenIsClamped) {
  for (const EaseRow& row : kEases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(EaseProgress(row.ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseProgress(row.ease, 1.5f), 1.0f);
  }
}

TEST(Ease, NamesRoundTripForScenes) {
  for (const EaseRow& row : kEases) {
    SCOPED_TRACE(row.name);
    // The name column is both the trace label and the expected string, so a changed enum name
    // fails here until its row is changed too.
    EXPECT_EQ(EnumToString(row.ease), row.name);
  }
}

}  // namespace
}  // namespace ws
