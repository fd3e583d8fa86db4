#include "game/chores/helpers/MoveToPosOnebyOne.h"

#include <array>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

namespace ws {

namespace {
constexpr int kPathResolution = 10;  // samples per curve segment
}  // namespace

void MoveToPosOnebyOne::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(OtherTag)) return;
  // Off before anything else: a full row still leaves the object untouchable here.
  other.SetEnabled(false);
  Animate(&other.transform());
}

void MoveToPosOnebyOne::Animate(Transform* trans) {
  if (!trans || counter < 0 || counter >= static_cast<int>(pos.size())) return;
  Transform* slot = pos[counter].get();
  if (!slot) {  // bad scene data: nothing to aim at
    Log::Error(gameObject().path() + " MoveToPosOnebyOne.pos[" + std::to_string(counter) +
               "] is empty");
    return;
  }
  trans->SetParent(slot->parent(), true);
  // A falling body would leave the slot as soon as the motion ends (its collider is
  // off, nothing holds it): the object rides its slot without one from now on.
  if (auto* rb = trans->gameObject().GetComponent<Rigidbody>()) Destroy(rb);

  // Both positions are in the slot parent's space now.
  const Vector3 s = slot->localPosition();
  const Vector3 p = trans->localPosition();
  Vector3 top = (s + p) * 0.5f;
  top.y = s.y + heightoffset;
  const std::array<Vector3, 2> path{top, s};
  Tween::PathLocal(*trans, path, time, kPathResolution);
  Tween::RotateLocal(*trans, slot->localEulerAngles(), time);
  Tween::ScaleLocal(*trans, slot->localScale(), time);

  AnimationCompleted();
  ++counter;
}

void MoveToPosOnebyOne::AnimationCompleted() { onAnimationComplete.Invoke(); }

void MoveToPosOnebyOne::Reflect(TypeBuilder<MoveToPosOnebyOne>& t) {
  t.Field("OtherTag", &MoveToPosOnebyOne::OtherTag);
  t.Field("pos", &MoveToPosOnebyOne::pos);
  t.Field("onAnimationComplete", &MoveToPosOnebyOne::onAnimationComplete);
  t.Field("time", &MoveToPosOnebyOne::time);
  t.Field("heightoffset", &MoveToPosOnebyOne::heightoffset);
  t.Field("otherparent", &MoveToPosOnebyOne::otherparent);
  t.Field("counter", &MoveToPosOnebyOne::counter);
  t.Op("Animate", &MoveToPosOnebyOne::Animate);
  t.Op("AnimationCompleted", &MoveToPosOnebyOne::AnimationCompleted);
}

WORKSITE_COMPONENT(MoveToPosOnebyOne)

}  // namespace ws
