// A patch that a passing machine settles, once. On the first trigger entry of a
// collider whose object is tagged `otherTag`, the patch's own object is tweened to the
// world height `end` over 1 s and `Done` fires at once (levels wire it to the mission's
// MissionDone). A patch whose local y already equals `end` does nothing and stays
// ready; after the move has started every later entry is ignored.
//
// Needs a trigger collider on its object (or a body whose colliders pass through it).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace ws {

class RoadRoller : public Component {
 public:
  std::string otherTag = "Player";  // tag of the object that sets it off
  float end = 0;                    // world height the object settles to
  GameEvent Done;                   // fired when the move starts

  bool isDone() const { return done; }

  static void Reflect(TypeBuilder<RoadRoller>& t);

 private:
  void OnTriggerEnter(Collider& other) override;

  bool done = false;  // the move has been started
};

}  // namespace ws
