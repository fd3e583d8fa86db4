// Small reflected types the scene tests build scenes from: a component with a field of
// every kind scene files carry, and operations that record how they were called.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/scene/Template.h"

namespace scenetest {
enum class Gear { Park, Drive, Reverse = 5 };
}
WORKSITE_ENUM(scenetest::Gear, Park, Drive, Reverse = 5)

namespace scenetest {

struct Objective {
  std::string name;
  int count = 0;
  static void Reflect(ws::TypeBuilder<Objective>& t);
};

class Probe : public ws::Component {
 public:
  Probe() { ++live; }
  ~Probe() override { --live; }

  float LevelTime = 0;  // seconds
  int count = 0;
  std::string label;
  Gear gear = Gear::Park;
  std::vector<Objective> objectives;
  ws::Ref<ws::GameObject> target;
  ws::Ref<ws::Transform> anchor;
  ws::Ref<Probe> peer;
  ws::GameEvent onDone;
  ws::Template spawn;
  int hidden = 7;         // read-only to scenes
  static int startLevel;  // a static, set by overrides at once

  // What happened to this instance, for the tests to read.
  std::vector<std::string> calls;
  float levelTimeAtAwake = -1;

  void MissionDone() { calls.push_back("MissionDone"); }
  void Score(float points);
  void Point(ws::Transform* at);

  // Instances alive and Awake calls, across all instances.
  static int live;
  static int awakes;

  static void Reflect(ws::TypeBuilder<Probe>& t);

 private:
  void Awake() override {
    ++awakes;
    levelTimeAtAwake = LevelTime;
  }
};

}  // namespace scenetest
