// A row of star images showing a level's result, 0 to 3 stars: the first `shown` stars
// get onColor, the rest offColor. The level-complete card shows the result just won and
// each level card of the selection shows its best.
//
// A result is the share of the level clock left at the win: half or more of the time
// left earns 3 stars, a quarter or more 2, any win at all 1. Results are stored as the
// preference "Stars" followed by the 0-based level index (the best one kept), beside
// the level records, which keep their own format.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace ws {

class LevelStars : public Component {
 public:
  static constexpr int kMaxStars = 3;

  std::vector<Ref<Image>> stars;          // left to right
  Color onColor{0.95f, 0.72f, 0.02f, 1};  // an earned star (machine yellow)
  Color offColor{0.11f, 0.15f, 0.2f, 1};  // a star still to earn (dark slate)
  int shown = 0;                          // stars drawn in onColor now

  void Show(int count);  // clamped to 0..kMaxStars

  // Stars for a win with `secondsUsed` of a clock of `levelTime` seconds (1..3).
  static int ForTime(float secondsUsed, float levelTime);
  // "Stars" followed by the 0-based level index.
  static std::string Key(int level);
  // The best stored result of a level (0 when it was never won).
  static int Best(int level);
  // Stores `count` for the level unless a better result is stored; returns the best.
  static int Record(int level, int count);

  static void Reflect(TypeBuilder<LevelStars>& t);
};

}  // namespace ws
