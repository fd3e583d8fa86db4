// The pick-up of a crane hook (or any carrier hanging from a machine). A collider
// tagged `tagToAttach` entering one of the hook's triggers is taken: it becomes a child
// of the hook (or of `child`), glides into the grip over 0.25 s, loses its own body and
// is re-tagged `newtag`. A release (Detach, bound to a button or event) slides it onto
// a placement target in three stages and gives it a body back at once; 0.25 s later its
// tag is restored, so a load just let go is not picked again at once.
//
// One load in the whole scene is held at a time: the static `Picked` is shared by every
// hook. Detach() walks the level's loads and targets in order, pointing at each next
// one with its world marker.
//
// Callbacks: Start (clears Picked), OnTriggerEnter (pick-up). Fires onAttach at each
// pick-up before anything changes, onDetach at each release before the load moves.
//
// A malformed hook logs one error per problem at Start, naming the object and field,
// and stays idle (it picks nothing up); the validator reports the same: `use_child`
// without a `child`, an empty entry in `pickables` or `positions`. Fewer `pickables`
// than `positions` logs once and only skips pointing at the missing loads.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace ws {

class AttachOnCollision : public Component {
 public:
  bool use_rot = false;               // tween a held load's local rotation to `rot`
  bool use_child = false;             // hang loads under `child` instead of the hook itself
  Vector3 rot{0, 0, 0};               // degrees, local Euler rotation of a held load
  Ref<Transform> child;               // grip point (with use_child)
  static inline bool Picked = false;  // any hook in the scene holds a load
  std::string tagToAttach;            // tag a collider needs to be picked up
  std::string newtag;                 // tag of a load while held (and 0.25 s after release)
  std::string droptag;                // tag of drop objects: recognised, no effect
  bool oldtag = true;                 // after release: tagToAttach again (true) or "Untagged"
  bool add_rigidbody = true;          // at release, a body for the load if the hook has one
  bool addnew_rigidboy = false;       // at release, a body for the load in any case
  bool disbale_colliders = false;     // trigger flag of the load's colliders while held
  bool change_layer = true;           // at pick-up, the load moves to the hook's layer
  bool remain_trigger = false;        // at release, trigger flag of the load's first collider
  Ref<Collider> pick_collider;        // optional, switched off at pick-up
  Ref<Collider> drop_collider;        // optional, switched on at pick-up
  Ref<GameObject> picked;             // the load held now
  Ref<GameObject> lastobject;         // the load released last
  GameEvent onAttach;
  GameEvent onDetach;
  float mass = 100;                       // kg given at release; the last picked body's mass
  std::vector<Ref<Transform>> pickables;  // the level's loads, in order
  std::vector<Ref<Transform>> positions;  // their placement targets, same order
  bool use_position_pointing = false;     // at pick-up, reveal the current target

  // Index of the current load and target.
  int currentIndex() const { return count; }

  // Releases the held load onto `position`.
  void Detach(Transform* position);
  // Releases the held load onto the current target and points at the next load.
  void Detach();
  // The release motion of `trans` onto `pos`: slide level over it, match its scale
  // and heading, then set down; 0.25 s each.
  void Move(Transform& trans, Transform& pos);
  // Restores the tag of the load released last (run 0.25 s after each release).
  void EnableBoxCollider();

  static void Reflect(TypeBuilder<AttachOnCollision>& t);

 private:
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void PickUp(GameObject& load);

  int count = 0;       // only grows; never passes the last index of positions
  bool idle_ = false;  // its grip point is missing
};

}  // namespace ws
