// A reflected component with a field of each kind scripts read and write, and
// operations that record how they were called, for the runner tests.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

namespace runnertest {
enum class Mode { Idle, Lifting, Done = 7 };
}
WORKSITE_ENUM(runnertest::Mode, Idle, Lifting, Done = 7)

namespace runnertest {

struct Goal {
  std::string name;
  int count = 0;
  static void Reflect(ws::TypeBuilder<Goal>& t);
};

class RunnerProbe : public ws::Component {
 public:
  int count = 0;
  float speed = 0.1f;
  Mode mode = Mode::Idle;
  std::vector<Goal> objective;
  ws::Ref<ws::GameObject> target;
  static int startlevel;

  // IsFirst reads true once, then false (a one-shot property).
  bool IsFirst() const;
  int total() const { return count * 10; }  // read-only property

  std::vector<std::string> calls;  // "Play", "Play(3)", "Aim(/World/B)"
  void Play() { calls.push_back("Play"); }
  void PlayLevel(int level) { calls.push_back("Play(" + std::to_string(level) + ")"); }
  void Aim(ws::GameObject* at) {
    calls.push_back("Aim(" + (at ? at->path() : std::string("null")) + ")");
  }

  static void Reflect(ws::TypeBuilder<RunnerProbe>& t);

 private:
  mutable bool firstRead_ = false;
};

}  // namespace runnertest
