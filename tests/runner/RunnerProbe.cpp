/*
 * Registers the members of the probe and its goals under the names that scripts use, so the runner
 * can reach them by text.
 */
#include "tests/runner/RunnerProbe.h"

namespace runnertest {

int RunnerProbe::startlevel = 0;

bool RunnerProbe::IsFirst() const {
  bool first = !firstRead_;
  firstRead_ = true;
  return first;
}

void Goal::Reflect(ws::TypeBuilder<Goal>& t) {
  t.Field("name", &Goal::name);
  t.Field("count", &Goal::count);
}

void RunnerProbe::Reflect(ws::TypeBuilder<RunnerProbe>& t) {
  t.Field("count", &RunnerProbe::count);
  t.Field("speed", &RunnerProbe::speed);
  t.Field("mode", &RunnerProbe::mode);
  t.Field("objective", &RunnerProbe::objective);
  t.Field("target", &RunnerProbe::target);
  t.Static("startlevel", &RunnerProbe::startlevel);
  t.Property("IsFirst", &RunnerProbe::IsFirst, nullptr, ws::kOneShot);
  t.Property("total", &RunnerProbe::total, nullptr);
  t.Op("Play", &RunnerProbe::Play);
  // Both operations are registered as Play and differ only in their parameters: none for the
  // first, one int for the second.
  t.Op("Play", &RunnerProbe::PlayLevel);
  t.Op("Aim", &RunnerProbe::Aim);
}

}  // namespace runnertest

WORKSITE_RECORD(runnertest::Goal)
WORKSITE_COMPONENT(runnertest::RunnerProbe)
