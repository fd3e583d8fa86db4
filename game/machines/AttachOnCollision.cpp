#include "game/machines/AttachOnCollision.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldMarker.h"

namespace ws {

namespace {
constexpr float kGlide = 0.25f;  // seconds of each pick-up and release stage

void GiveBody(GameObject& load, float mass) {
  Rigidbody* rb = load.GetComponent<Rigidbody>();
  if (!rb) rb = load.AddComponent<Rigidbody>();
  rb->mass = mass;
  rb->interpolation = RigidbodyInterpolation::Interpolate;
}
}  // namespace

void AttachOnCollision::Start() {
  Picked = false;
  if (!RequiredSet(*this)) idle_ = true;  // see the Check rules in Reflect
  // Picking up needs no loads list; releasing in sequence past its end points at nothing.
  if (pickables.size() < positions.size())
    Log::Error(gameObject().path() +
               " AttachOnCollision.pickables: " + std::to_string(pickables.size()) + " loads for " +
               std::to_string(positions.size()) + " positions");
}

void AttachOnCollision::OnTriggerEnter(Collider& other) {
  // A collider tagged droptag is recognised here but does nothing: whether touching a
  // drop object should release the load is left open, so it never does.
  if (idle_ || !other.gameObject().CompareTag(tagToAttach) || Picked) return;
  PickUp(other.gameObject());
}

void AttachOnCollision::PickUp(GameObject& load) {
  onAttach.Invoke();
  if (pick_collider) pick_collider->SetEnabled(false);
  if (drop_collider) drop_collider->SetEnabled(true);
  picked = &load;

  Transform* grip = use_child && child ? child.get() : &transform();
  Transform& t = load.transform();
  // A load caught while its release motion still runs glides from where it is.
  Tween::KillAll(t);
  t.SetParent(grip, true);
  Tween::MoveLocal(t, Vector3(0), kGlide);
  if (use_rot) Tween::RotateLocal(t, rot, kGlide);

  if (auto* marker = load.GetComponent<WorldMarker>()) marker->Hide();
  if (use_position_pointing && count < static_cast<int>(positions.size()) && positions[count]) {
    GameObject& target = positions[count]->gameObject();
    if (auto* marker = target.GetComponent<WorldMarker>()) marker->Show();
    if (auto* c = target.GetComponent<Collider>()) c->SetEnabled(true);
    if (auto* r = target.GetComponent<MeshRenderer>()) r->SetEnabled(true);
  }

  // The load hangs from the hook's body now; its own would fight the rope.
  if (auto* rb = load.GetComponent<Rigidbody>()) {
    mass = rb->mass;
    Destroy(rb);
  }
  for (Collider* c : load.GetComponents<Collider>()) c->isTrigger = disbale_colliders;

  Picked = true;
  load.tag = newtag;
  if (change_layer) load.layer = gameObject().layer;
}

void AttachOnCollision::Detach(Transform* position) {
  // `Picked` may be another hook's load; a hook that holds nothing has nothing to let go.
  if (!Picked || !picked) return;
  if (!position) {
    Log::Error(gameObject().path() + " AttachOnCollision: release onto an empty position");
    return;
  }
  onDetach.Invoke();
  GameObject& load = *picked;
  Move(load.transform(), *position);

  // The body comes back at once; the release tweens keep placing it until they end.
  if (GetComponent<Rigidbody>() && add_rigidbody) GiveBody(load, mass);
  if (addnew_rigidboy) GiveBody(load, mass);
  if (auto* first = load.GetComponent<Collider>()) first->isTrigger = remain_trigger;

  lastobject = &load;
  picked = nullptr;
  Picked = false;
  Invoke("EnableBoxCollider", kGlide);
}

void AttachOnCollision::Detach() {
  if (!Picked || !picked || positions.empty()) return;
  Detach(positions[count]);
  if (count < static_cast<int>(positions.size()) - 1) {
    ++count;
    Log::Info(std::to_string(count));
    if (count < static_cast<int>(pickables.size()) && pickables[count]) {
      GameObject& next = pickables[count]->gameObject();
      if (auto* marker = next.GetComponent<WorldMarker>()) marker->Show();
      if (auto* c = next.GetComponent<Collider>()) c->SetEnabled(true);
    }
  }
  // At the last target count stays: a later release uses that target again.
}

void AttachOnCollision::Move(Transform& trans, Transform& pos) {
  // A glide into the grip that has not ended would pull the load back to the hook.
  Tween::KillAll(trans);
  trans.SetParent(pos.parent(), true);
  Ref<Transform> t = &trans, p = &pos;
  Tween::MoveLocalX(trans, pos.localPosition().x, kGlide);
  Tween::MoveLocalZ(trans, pos.localPosition().z, kGlide).OnComplete([t, p] {
    if (!t || !p) return;
    Tween::ScaleLocal(*t, p->localScale(), kGlide);
    Tween::RotateLocal(*t, p->localEulerAngles(), kGlide).OnComplete([t, p] {
      if (t && p) Tween::MoveLocalY(*t, p->localPosition().y, kGlide);
    });
  });
}

void AttachOnCollision::EnableBoxCollider() {
  if (lastobject) lastobject->tag = oldtag ? tagToAttach : std::string("Untagged");
}

void AttachOnCollision::Reflect(TypeBuilder<AttachOnCollision>& t) {
  t.Check([](const AttachOnCollision& h, std::vector<std::string>& problems) {
    if (h.use_child && !h.child)
      problems.push_back("child: required reference is empty (use_child is set)");
    // The loads and targets walked in order: an empty entry would leave the level stuck
    // at that step.
    for (const auto* list : {&h.pickables, &h.positions})
      for (size_t i = 0; i < list->size(); ++i)
        if (!(*list)[i])
          problems.push_back((list == &h.pickables ? "pickables[" : "positions[") +
                             std::to_string(i) + "]: required reference is empty");
  });
  t.Field("use_rot", &AttachOnCollision::use_rot);
  t.Field("use_child", &AttachOnCollision::use_child);
  t.Field("rot", &AttachOnCollision::rot);
  t.Field("child", &AttachOnCollision::child);
  t.Static("Picked", &AttachOnCollision::Picked);
  t.Field("tagToAttach", &AttachOnCollision::tagToAttach);
  t.Field("newtag", &AttachOnCollision::newtag);
  t.Field("droptag", &AttachOnCollision::droptag);
  t.Field("oldtag", &AttachOnCollision::oldtag);
  t.Field("add_rigidbody", &AttachOnCollision::add_rigidbody);
  t.Field("addnew_rigidboy", &AttachOnCollision::addnew_rigidboy);
  t.Field("disbale_colliders", &AttachOnCollision::disbale_colliders);
  t.Field("change_layer", &AttachOnCollision::change_layer);
  t.Field("remain_trigger", &AttachOnCollision::remain_trigger);
  t.Field("pick_collider", &AttachOnCollision::pick_collider);
  t.Field("drop_collider", &AttachOnCollision::drop_collider);
  t.Field("picked", &AttachOnCollision::picked);
  t.Field("lastobject", &AttachOnCollision::lastobject);
  t.Field("onAttach", &AttachOnCollision::onAttach);
  t.Field("onDetach", &AttachOnCollision::onDetach);
  t.Field("mass", &AttachOnCollision::mass);
  t.Field("pickables", &AttachOnCollision::pickables);
  t.Field("positions", &AttachOnCollision::positions);
  t.Field("use_position_pointing", &AttachOnCollision::use_position_pointing);
  t.Field("count", &AttachOnCollision::count, kReadOnly | kNotSerialized);
  t.Op("Detach", static_cast<void (AttachOnCollision::*)()>(&AttachOnCollision::Detach));
  t.Op("Detach", static_cast<void (AttachOnCollision::*)(Transform*)>(&AttachOnCollision::Detach));
  t.Op("EnableBoxCollider", &AttachOnCollision::EnableBoxCollider);
}

WORKSITE_COMPONENT(AttachOnCollision)

}  // namespace ws
