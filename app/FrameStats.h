// What a run's frames cost (`worksite --frame-stats`): the real time each frame took,
// from the start of its input to the end of its drawing (a window's wait for the
// display included), and what the renderer drew in it; printed at the end of the run.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/render/Graphics.h"

namespace ws::app {

class FrameStats {
 public:
  FrameStats();  // counts shadow-map passes from now on
  // After each frame: its real time in seconds, and the renderer's counts for it.
  void Add(double seconds);
  // The report, three lines; `drawn` is false for a headless run, which draws nothing.
  void Print(std::ostream& out, bool drawn) const;

  // Nearest rank: the smallest value with at least `percent` % of the values at or
  // under it (0 for none).
  static double Percentile(std::vector<double> values, double percent);

 private:
  std::vector<double> seconds_;
  size_t slowest_ = 0;    // index of the slowest frame
  double slowestAt_ = 0;  // its unscaled time, seconds
  std::vector<double> drawCalls_, triangles_;
  Graphics::DrawCounters start_;
};

}  // namespace ws::app
