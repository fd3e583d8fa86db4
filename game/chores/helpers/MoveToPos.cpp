/*
 * Sends a list of objects to matching slots as overlapping tweens, then reports completion once.
 * Animate pairs the two lists by index and queues every tween in a single pass, with the member
 * delay as the running start offset. The same offset then times AnimationCompleted.
 */
#include "game/chores/helpers/MoveToPos.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace ws {

void MoveToPos::Animate() {
  for (size_t k = 0; k < pickable.size(); ++k) {
    Transform* object = pickable[k].get();
    if (!object) continue;  // destroyed since the scene was built
    Transform* slot = k < pos.size() ? pos[k].get() : nullptr;
    if (!slot) {
      Log::Warning(gameObject().path() + " MoveToPos: no slot for " + object->gameObject().path() +
                   ", left where it is");
      continue;
    }
    // Comes before the tweens, whose targets are local values and are read in the new parent's
    // space.
    object->SetParent(otherparent ? otherparent.get() : slot->parent(), true);
    Tween::MoveLocal(*object, slot->localPosition(), time).SetDelay(delay);
    Tween::RotateLocal(*object, slot->localEulerAngles(), time).SetDelay(delay);
    Tween::ScaleLocal(*object, slot->localScale(), time).SetDelay(delay);
    // Skipped objects add no delay. With the defaults, three moved objects start at 0, 0.1 and 0.2
    // s.
    delay += delay_increment;
  }
  // In that example delay is now 0.3, so the call comes at 1.3 s, after the last motion ends at
  // 1.2 s.
  Invoke("AnimationCompleted", time + delay);
}

void MoveToPos::AnimationCompleted() {
  onAnimationComplete.Invoke();
  // Listeners have already run, so they could still use this object.
  if (parent_to_destory) DestroyImmediate(parent_to_destory.get());
}

void MoveToPos::Reflect(TypeBuilder<MoveToPos>& t) {
  t.Field("pos", &MoveToPos::pos);
  t.Field("pickable", &MoveToPos::pickable);
  t.Field("onAnimationComplete", &MoveToPos::onAnimationComplete);
  t.Field("time", &MoveToPos::time);
  t.Field("delay", &MoveToPos::delay);
  t.Field("delay_increment", &MoveToPos::delay_increment);
  t.Field("parent_to_destory", &MoveToPos::parent_to_destory);
  t.Field("otherparent", &MoveToPos::otherparent);
  t.Op("Animate", &MoveToPos::Animate);
  t.Op("AnimationCompleted", &MoveToPos::AnimationCompleted);
}

WORKSITE_COMPONENT(MoveToPos)

}  // namespace ws
