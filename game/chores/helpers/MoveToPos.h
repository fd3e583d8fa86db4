// Moves a whole set of objects into their slots at once, staggered. Animate() re-parents
// object k of `pickable` (keeping its world pose) under `otherparent` when set, else under
// slot k's parent, and tweens its local position, rotation and scale to slot k's over
// `time`, starting after `delay`; `delay` then grows by `delay_increment`. It is never
// reset, so a second Animate() starts every motion later still. AnimationCompleted is
// called by name `time` + `delay` after the loop: one increment after the last motion.
// An object without a slot (more objects than slots) stays where it is with a warning
// naming it; the others still move.
//
// Callbacks: none (a timed call). Fires onAnimationComplete, then destroys
// `parent_to_destory` at once when set.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace ws {

class MoveToPos : public Component {
 public:
  std::vector<Ref<Transform>> pos;       // the slots; slot k receives object k
  std::vector<Ref<Transform>> pickable;  // the objects to move
  GameEvent onAnimationComplete;         // one delay_increment after the last motion ends
  float time = 1;                        // seconds of each motion
  float delay = 0;                       // seconds before the next motion starts; only grows
  float delay_increment = 0.1f;          // seconds added to delay after each object
  Ref<GameObject> parent_to_destory;     // optional, destroyed when the motions are done
  Ref<Transform> otherparent;            // optional parent of every object instead

  void Animate();
  void AnimationCompleted();

  static void Reflect(TypeBuilder<MoveToPos>& t);
};

}  // namespace ws
