/*
 * Gathers one sample per frame and turns the samples into a report. The constructor saves the
 * renderer's counters, Add appends a frame's time, draw calls and triangles, and Print works out
 * percentiles, means and the shadow-map counts since that saved state. Add has to follow its frame
 * directly, while the counters and the clock still describe it.
 */
#include "app/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/Time.h"

namespace ws::app {

FrameStats::FrameStats() : start_(Graphics::drawCounters()) {}

void FrameStats::Add(double seconds) {
  const Graphics::DrawCounters& c = Graphics::drawCounters();
  // The empty check protects the index on the first call, and the strict comparison keeps the
  // earliest of equally slow frames.
  if (seconds_.empty() || seconds > seconds_[slowest_]) {
    slowest_ = seconds_.size();
    slowestAt_ = Time::unscaledTime();
  }
  seconds_.push_back(seconds);
  drawCalls_.push_back(c.drawCalls);
  triangles_.push_back(static_cast<double>(c.triangles));
}

double FrameStats::Percentile(std::vector<double> values, double percent) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Ranks count from 1: for 10 values, 95 % gives ceil(9.5) = 10, the largest, and 50 % gives rank
  // 5, index 4. The clamp turns 0 % into rank 1.
  const double rank = std::ceil(percent / 100 * static_cast<double>(values.size()));
  const size_t index =
      static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
  return values[index];
}

void FrameStats::Print(std::ostream& out, bool drawn) const {
  auto ms = [&](double percent) { return Percentile(seconds_, percent) * 1000; };
  out << fmt::format(
      "frame stats: {} frames, real time per frame p50 {:.2f} ms, p95 {:.2f} ms, p99 {:.2f} ms, "
      "max {:.2f} ms (frame {} at {:.2f}s)\n",
      seconds_.size(), ms(50), ms(95), ms(99), ms(100), slowest_ + 1, slowestAt_);
  if (!drawn) {
    out << "frame stats: headless run, nothing drawn\n";
    return;
  }
  auto mean = [](const std::vector<double>& v) {
    return v.empty() ? 0.0
                     : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  };
  auto most = [](const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
  };
  out << fmt::format(
      "frame stats: per frame {:.1f} draw calls (max {:.0f}), {:.0f} triangles (max {:.0f})\n",
      mean(drawCalls_), most(drawCalls_), mean(triangles_), most(triangles_));
  const Graphics::DrawCounters& c = Graphics::drawCounters();
  // The shadow counts are running totals, so the run's share is the difference from the
  // constructor's copy.
  const uint64_t full = c.shadowFull - start_.shadowFull,
                 moving = c.shadowMoving - start_.shadowMoving;
  out << fmt::format(
      "frame stats: shadow map redrawn {} times ({} with every caster, {} only the moving casters "
      "over the cached map), kept {} times\n",
      full + moving, full, moving, c.shadowKept - start_.shadowKept);
}

}  // namespace ws::app
