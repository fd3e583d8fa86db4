#include "game/machines/ExcavatorControl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ws {

namespace {
constexpr float kColliderPause = 5;  // seconds the bucket's collider stays off after a scoop
constexpr float kDumpPause = 1;      // ... and after a dump, while the load falls clear
}  // namespace

void ExcavatorControl::Start() {
  if (!RequiredSet(*this)) {
    idle_ = true;
    return;
  }
  lastHand_ = hand->localEulerAngles().z;
}

void ExcavatorControl::FixedUpdate() {
  if (idle_) return;
  if (projector && pos) projector->SetPosition(pos->position());

  StateBody = Input::GetAxis("ExcvatorBody");
  StateLBow = Input::GetAxis("ExcvatorArm");

  Vector3 e = body->localEulerAngles();
  e.y = std::clamp(e.y + StateBody * MovementSpeed * Time::fixedDeltaTime(), minBody, maxBody);
  body->SetLocalEulerAngles(e);

  // The bucket's angle as the chain left it (written, when it turned).
  const float bucket = Chain();
  if (held_ && lastHand_ < dumpAngle && bucket >= dumpAngle) Dump();
  lastHand_ = bucket;
}

float ExcavatorControl::Turn(Transform& joint, float s, float lo, float hi) const {
  Vector3 e = joint.localEulerAngles();
  e.z = std::clamp(e.z + s * MovementSpeed * Time::fixedDeltaTime(), lo, hi);
  joint.SetLocalEulerAngles(e);
  // The angle as written: read back through the rotation it can come out a hair
  // below a limit it sits on, and the chain would never pass on.
  return e.z;
}

// The boom turns every step; the stick and then the bucket take over the same input
// once the joint before them sits at its limit in the direction of the input. Returns
// the bucket's angle after the step.
float ExcavatorControl::Chain() {
  const float s = StateLBow;
  const float boom = Turn(*lBow, s, minLBow, maxLBow);
  if (s > 0) {
    if (boom >= maxLBow && Turn(*arm, s, minArm, maxArm) >= maxArm)
      return Turn(*hand, s, minHand, maxHand);
  } else if (s < 0) {
    if (std::floor(boom) <= minLBow && std::floor(Turn(*arm, s, minArm, maxArm)) <= minArm)
      return Turn(*hand, s, minHand, maxHand);
  }
  return hand->localEulerAngles().z;
}

BoxCollider* ExcavatorControl::bucketCollider() const {
  return hand ? hand->gameObject().GetComponent<BoxCollider>() : nullptr;
}

void ExcavatorControl::OnCollisionEnter(const Collision& collision) {
  if (idle_ || held_ || !collision.gameObject) return;
  if (!collision.gameObject->CompareTag("PickAble")) return;
  if (!handObj || !handObj->CompareTag("Hand")) return;
  pickObject = collision.gameObject;
  PickObject();
}

void ExcavatorControl::PickObject() {
  if (idle_ || held_) return;
  if (!pickObject) {
    Log::Warning(gameObject().path() + " ExcavatorControl.PickObject: pickObject is empty");
    return;
  }
  GameObject& load = *pickObject;
  if (BoxCollider* c = bucketCollider()) c->SetEnabled(false);
  if (auto* rb = load.GetComponent<Rigidbody>()) {
    heldMass_ = rb->mass;
    Destroy(rb);
  }
  heldColliders_.clear();
  for (Collider* c : load.GetComponentsInChildren<Collider>()) {
    if (!c->enabled()) continue;
    c->SetEnabled(false);
    heldColliders_.push_back(c);
  }
  heldParent_ = load.transform().parent();
  Transform* grip = handObj ? &handObj->transform() : hand.get();
  load.transform().SetParent(grip, true);
  if (objPosition) load.transform().SetPosition(objPosition->position());
  held_ = &load;
  RearmCollider(kColliderPause);
  onPick.Invoke();
}

void ExcavatorControl::Dump() {
  GameObject& load = *held_;
  held_ = nullptr;
  load.transform().SetParent(heldParent_.get(), true);
  for (const Ref<Collider>& c : heldColliders_)
    if (c) c->SetEnabled(true);
  heldColliders_.clear();
  Rigidbody* rb = load.GetComponent<Rigidbody>();  // (a body on its way out does not count)
  if (!rb) rb = load.AddComponent<Rigidbody>();
  rb->mass = heldMass_;
  rb->interpolation = RigidbodyInterpolation::Interpolate;
  if (BoxCollider* c = bucketCollider()) c->SetEnabled(false);
  RearmCollider(kDumpPause);
  onDump.Invoke();
}

// One pending switch-on at a time: a dump right after a scoop must not get the
// collider back from the scoop's earlier timer.
void ExcavatorControl::RearmCollider(float seconds) {
  StopRoutine(enableRoutine_);
  enableRoutine_ = StartRoutine(ColliderBackAfter(seconds));
}

Routine ExcavatorControl::EnableCollider() { return ColliderBackAfter(kColliderPause); }

Routine ExcavatorControl::ColliderBackAfter(float seconds) {
  co_await WaitForSeconds{seconds};
  if (BoxCollider* c = bucketCollider()) c->SetEnabled(true);
}

GameObject* ExcavatorControl::held() const { return held_.get(); }

void ExcavatorControl::Reflect(TypeBuilder<ExcavatorControl>& t) {
  t.Field("body", &ExcavatorControl::body, kRequired);
  t.Field("lBow", &ExcavatorControl::lBow, kRequired);
  t.Field("arm", &ExcavatorControl::arm, kRequired);
  t.Field("hand", &ExcavatorControl::hand, kRequired);
  t.Field("minBody", &ExcavatorControl::minBody);
  t.Field("maxBody", &ExcavatorControl::maxBody);
  t.Field("minLBow", &ExcavatorControl::minLBow);
  t.Field("maxLBow", &ExcavatorControl::maxLBow);
  t.Field("minArm", &ExcavatorControl::minArm);
  t.Field("maxArm", &ExcavatorControl::maxArm);
  t.Field("minHand", &ExcavatorControl::minHand);
  t.Field("maxHand", &ExcavatorControl::maxHand);
  t.Field("StateBody", &ExcavatorControl::StateBody);
  t.Field("StateLBow", &ExcavatorControl::StateLBow);
  t.Field("projector", &ExcavatorControl::projector);
  t.Field("pos", &ExcavatorControl::pos);
  t.Field("MovementSpeed", &ExcavatorControl::MovementSpeed);
  t.Field("handObj", &ExcavatorControl::handObj);
  t.Field("objPosition", &ExcavatorControl::objPosition);
  t.Field("pickObject", &ExcavatorControl::pickObject);
  t.Field("dumpAngle", &ExcavatorControl::dumpAngle);
  t.Field("onPick", &ExcavatorControl::onPick);
  t.Field("onDump", &ExcavatorControl::onDump);
  t.Field("held", &ExcavatorControl::held_, kReadOnly | kNotSerialized);
  t.Op("PickObject", &ExcavatorControl::PickObject);
  t.Op("EnableCollider", &ExcavatorControl::EnableCollider);
}

WORKSITE_COMPONENT(ExcavatorControl)

}  // namespace ws
