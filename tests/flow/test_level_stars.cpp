// Stars of a win: the share of the clock left decides them, and the stored result is
// the best one, kept beside the level records.
#include "game/flow/LevelStars.h"
#include "platform/core/Preferences.h"
#include "tests/flow/FlowWorld.h"

using namespace ws;
using namespace flowtest;

TEST(LevelStars, TimeLeftDecidesTheStars) {
  struct Row {
    const char* name;
    float used, levelTime;
    int stars;
  };
  const Row rows[] = {
      {"a quick win", 10, 120, 3},
      {"exactly half left", 60, 120, 3},
      {"just under half left", 61, 120, 2},
      {"exactly a quarter left", 90, 120, 2},
      {"just under a quarter left", 91, 120, 1},
      {"the last second", 120, 120, 1},
      {"past the clock (a win in the last second's delay)", 130, 120, 1},
      {"no clock", 5, 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(LevelStars::ForTime(r.used, r.levelTime), r.stars);
  }
}

TEST_F(FlowTest, StarsKeepTheBestResultUnderTheirOwnKey) {
  EXPECT_EQ(LevelStars::Best(4), 0);
  EXPECT_EQ(LevelStars::Record(4, 2), 2);
  EXPECT_EQ(Preferences::GetInt("Stars4"), 2);
  EXPECT_EQ(LevelStars::Record(4, 1), 2) << "a worse win keeps the best";
  EXPECT_EQ(Preferences::GetInt("Stars4"), 2);
  EXPECT_EQ(LevelStars::Record(4, 3), 3);
  EXPECT_FALSE(Preferences::HasKey("Stars3"));
  // A stored value out of range (hand-edited file) reads clamped.
  Preferences::SetInt("Stars7", 9);
  EXPECT_EQ(LevelStars::Best(7), 3);
}
