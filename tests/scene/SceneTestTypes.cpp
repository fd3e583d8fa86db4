/*
 * Defines the counters and recording operations of the scene tests' types, and gives reflection
 * the names by which scene files, overrides and events reach their members.
 */
#include "tests/scene/SceneTestTypes.h"

#include "platform/core/TextForms.h"
#include "platform/core/Transform.h"

namespace scenetest {

int Probe::live = 0;
int Probe::awakes = 0;
int Probe::startLevel = 0;

void Objective::Reflect(ws::TypeBuilder<Objective>& t) {
  t.Field("name", &Objective::name);
  t.Field("count", &Objective::count);
}

void Probe::Score(float points) { calls.push_back("Score(" + ws::FormatFloat(points) + ")"); }

// A null argument is recorded as "null" instead of being followed, so a call with an empty
// reference can still be checked.
void Probe::Point(ws::Transform* at) {
  calls.push_back("Point(" + (at ? at->gameObject().path() : std::string("null")) + ")");
}

void Probe::Reflect(ws::TypeBuilder<Probe>& t) {
  t.Field("LevelTime", &Probe::LevelTime);
  t.Field("count", &Probe::count);
  t.Field("label", &Probe::label);
  t.Field("gear", &Probe::gear);
  t.Field("objectives", &Probe::objectives);
  t.Field("target", &Probe::target);
  t.Field("anchor", &Probe::anchor);
  t.Field("peer", &Probe::peer);
  t.Field("onDone", &Probe::onDone);
  t.Field("spawn", &Probe::spawn);
  // Can be read by name, but a scene file or override that sets it is refused.
  t.Field("hidden", &Probe::hidden, ws::kReadOnly);
  t.Static("startLevel", &Probe::startLevel);
  t.Op("MissionDone", &Probe::MissionDone);
  t.Op("Score", &Probe::Score);
  t.Op("Point", &Probe::Point);
}

}  // namespace scenetest

WORKSITE_RECORD(scenetest::Objective)
WORKSITE_COMPONENT(scenetest::Probe)
