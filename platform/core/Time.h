// Game time. Delta time is the real frame time capped at maximumDeltaTime and multiplied
// by timeScale; at timeScale 0 fixed steps, timed calls, routine waits and game-time
// tweens stand still while unscaled time keeps running.
#pragma once

#include <cstdint>

namespace ws {

class Time {
 public:
  static float deltaTime() { return deltaTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float fixedDeltaTime() { return fixedDeltaTime_; }  // default 0.02 s
  static void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
  static double time() { return time_; }                  // game time since start
  static double unscaledTime() { return unscaledTime_; }  // real time since start
  static double fixedTime() { return fixedTime_; }
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale);
  static float maximumDeltaTime() { return maximumDeltaTime_; }  // default 0.1 s
  static void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
  static int64_t frameCount() { return frameCount_; }
  // True while fixed steps run (deltaTime reads fixedDeltaTime there).
  static bool inFixedStep() { return inFixedStep_; }

 private:
  friend class Engine;
  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline double fixedTime_ = 0;
  static inline float timeScale_ = 1;
  static inline float maximumDeltaTime_ = 0.1f;
  static inline int64_t frameCount_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace ws
