// Frame-time percentiles of `--frame-stats`: nearest rank over the run's frames.
#include <gtest/gtest.h>

#include <vector>

#include "app/FrameStats.h"

using ws::app::FrameStats;

// With n sorted values the result is the one at rank percent / 100 * n, rounded up. For 99 percent
// of 10 values that is 9.9, so the 10th, which is 30. No frames give 0, and 0 percent gives the
// smallest value.
TEST(FrameStats, PercentilesAreTheNearestRank) {
  struct Row {
    const char* name;
    std::vector<double> values;
    double percent, expected;
  };
  std::vector<double> hundred;
  for (int i = 100; i >= 1; --i) hundred.push_back(i);  // given out of order
  const Row rows[] = {
      {"none", {}, 50, 0},
      {"one frame", {7}, 99, 7},
      {"median of four is the second", {4, 1, 3, 2}, 50, 2},
      {"p95 of 100", hundred, 95, 95},
      {"p99 of 100", hundred, 99, 99},
      {"max", hundred, 100, 100},
      {"p99 of 10 is the slowest", {1, 2, 3, 4, 5, 6, 7, 8, 9, 30}, 99, 30},
      {"p0 is the fastest", {5, 3, 9}, 0, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_DOUBLE_EQ(FrameStats::Percentile(r.values, r.percent), r.expected);
  }
}
