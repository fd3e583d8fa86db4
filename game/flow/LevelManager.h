// Switches on the content of the chosen level in the gameplay scene. Level roots are
// inactive in the scene; one left active is played instead (trying a level out).
//
// Start: activates Levels[startlevel - 1] unless a root is already active. A start
// level outside 1..Levels.size() (the gameplay scene started on its own) logs an
// error and plays the first root.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace ws {

class LevelManager : public Component {
 public:
  std::vector<Ref<GameObject>> Levels;  // root of each level, entry 0 is level 1
  static inline Ref<LevelManager> instance;
  int curLevel = 0;      // the level number switched on
  int testLevelNum = 1;  // after Start: index of the root found active, or -1

  void Start() override;

  static void Reflect(TypeBuilder<LevelManager>& t);

 private:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace ws
