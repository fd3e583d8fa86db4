// Fills a row of slots one object at a time. Each collider tagged `OtherTag` that
// enters this object's trigger is switched off and flies into the next free slot: it is
// re-parented under the slot's parent (keeping its world pose) and moves along an arc
// from where it is, through the point halfway to the slot raised to `heightoffset` above
// the slot's height, into the slot (Catmull-Rom, resolution 10), while its rotation and
// scale tween to the slot's. Slots are used in order, once each; a full row takes
// nothing more. A taken object loses its own body, so it stays in its slot.
//
// Callbacks: OnTriggerEnter. Fires onAnimationComplete once per taken object when its
// motion starts (not when it ends), so a level that counts per object counts on
// contact.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace ws {

class MoveToPosOnebyOne : public Component {
 public:
  std::string OtherTag = "Player";  // tag of the objects taken
  std::vector<Ref<Transform>> pos;  // the slots, filled in order
  GameEvent onAnimationComplete;    // once per taken object, when its motion starts
  float time = 1;                   // seconds of each motion
  float heightoffset = 1;           // arc height above the slot (slot parent's units)
  Ref<Transform> otherparent;       // kept for scenes; no behaviour reads it
  int counter = 0;                  // index of the next free slot

  // Moves `trans` into the next free slot; nothing once every slot is used.
  void Animate(Transform* trans);
  // Fires onAnimationComplete.
  void AnimationCompleted();

  static void Reflect(TypeBuilder<MoveToPosOnebyOne>& t);

 private:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ws
