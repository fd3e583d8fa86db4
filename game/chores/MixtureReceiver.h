// A container that fills from a stream (a mould under the mixer's chute). Each feeding
// step, Action(), raises the local height of `other` (the fill level) by
// filling_speed x the frame time while it is below max_fill. The first step at or
// above max_fill completes it: `completed` is set, OnFillCompleted fires once and
// `indicator` is hidden; from then on every step is ignored. The level thus rises only
// in frames in which the stream hits, and completion comes with the hit after the
// level reached its mark.
//
// Callbacks: Start (`other` defaults to this object's transform). Writes other's local
// position.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace ws {

class MixtureReceiver : public Component {
 public:
  Ref<Transform> other;        // the fill level (its local y); this transform when empty
  Ref<GameObject> indicator;   // optional, hidden on completion
  float filling_speed = 0.1f;  // local units per second of continuous hits
  float max_fill = 0;          // local height at which the container is full
  bool completed = false;      // set once; then hits are ignored
  GameEvent OnFillCompleted;   // once, on completion
  Ref<Transform> indicat;      // not used

  // One feeding step.
  void Action();

  static void Reflect(TypeBuilder<MixtureReceiver>& t);

 private:
  void Start() override;
};

}  // namespace ws
