/*
 * Turns the time used into a star count, draws it and keeps the best per level. Drawing and
 * storage are independent: Show does not save, and Record does not redraw.
 */
#include "game/flow/LevelStars.h"

#include <algorithm>

#include "platform/core/Preferences.h"

namespace ws {

void LevelStars::Show(int count) {
  shown = std::clamp(count, 0, kMaxStars);
  for (int i = 0; i < static_cast<int>(stars.size()); ++i)
    if (stars[i]) stars[i]->color = i < shown ? onColor : offColor;
}

int LevelStars::ForTime(float secondsUsed, float levelTime) {
  // Without a usable clock there is no share to compute, and this also avoids dividing by zero.
  if (levelTime <= 0) return 1;
  // For a 300 s clock, 150 s used leaves 0.5 and earns 3 stars, while 180 s leaves 0.4 and earns
  // 2.
  const float left = 1 - std::clamp(secondsUsed / levelTime, 0.0f, 1.0f);
  if (left >= 0.5f) return 3;
  if (left >= 0.25f) return 2;
  return 1;
}

std::string LevelStars::Key(int level) { return "Stars" + std::to_string(level); }

int LevelStars::Best(int level) {
  return std::clamp(Preferences::GetInt(Key(level), 0), 0, kMaxStars);
}

int LevelStars::Record(int level, int count) {
  count = std::clamp(count, 0, kMaxStars);
  const int best = Best(level);
  // An equal result is not written again.
  if (count <= best) return best;
  Preferences::SetInt(Key(level), count);
  return count;
}

void LevelStars::Reflect(TypeBuilder<LevelStars>& t) {
  t.Field("stars", &LevelStars::stars);
  t.Field("onColor", &LevelStars::onColor);
  t.Field("offColor", &LevelStars::offColor);
  t.Field("shown", &LevelStars::shown, kReadOnly | kNotSerialized);
  t.Op("Show", &LevelStars::Show);
}

WORKSITE_COMPONENT(LevelStars)

}  // namespace ws
