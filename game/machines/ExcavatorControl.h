// Control of the excavator. Every physics step (FixedUpdate) it reads two touch-control
// axes: "ExcvatorBody" slews the upper body (`body`, local Euler y) and "ExcvatorArm"
// drives the whole digging chain as one control: the boom (`lBow`) turns every step,
// the stick (`arm`) only once the boom is at its limit, the bucket (`hand`) only once
// the stick is at its limit (all about their local z). Positive input passes on when a
// joint is at or above its maximum; negative input when the whole degree of the angle
// (floor) is at or below its minimum, so with a whole-number minimum m the next joint
// already turns once the current one is below m + 1. Angles are the raw local Euler
// angles in [0, 360), compared without turning them into signed angles, so a limit
// pair such as 300..359 cannot be crossed through 0. Motion is `MovementSpeed` degrees
// per second at full input, scaled by the fixed step; the clamps are hard limits.
//
// Bucket pick-up. A collision of the excavator's body (its only collider should be the
// bucket's box collider on `hand`) with an object tagged "PickAble" scoops it, while
// `handObj` is tagged "Hand" and nothing is held: that object becomes `pickObject` and
// PickObject runs — the bucket's box collider goes off, the object's body is removed,
// its colliders go off while it is held (so the load neither pushes nor triggers
// anything from the bucket), it is parented under `handObj` keeping its world pose and
// moved to `objPosition`. EnableCollider switches the bucket's collider back on 5 s
// later. Dumping: when the bucket is curled out past `dumpAngle` (its raw local z goes
// from below to at or above it) the held load lets go: back under the parent it had,
// its colliders on, a body of its old mass, and it falls. The bucket's collider goes
// off again for 1 s, so the falling load drops clear of it (neither pushed out of the
// bucket nor scooped again at once). A level counts
// what arrives with a trigger; the excavator itself never reports to the mission.
//
// Callbacks: Start (checks the four joints), FixedUpdate, OnCollisionEnter. Fires
// onPick after each scoop and onDump after each dump.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ws {

class Transform;
class GameObject;
class BoxCollider;
class Collider;

class ExcavatorControl : public Component {
 public:
  Ref<Transform> body;  // upper body, slews about its local y
  Ref<Transform> lBow;  // boom, turns about its local z
  Ref<Transform> arm;   // stick, turns about its local z
  Ref<Transform> hand;  // bucket, turns about its local z; carries the bucket's box collider
  float minBody = 0;    // degrees, raw clamp range of body's local Euler y
  float maxBody = 0;
  float minLBow = 0;  // degrees, raw clamp range of lBow's local Euler z
  float maxLBow = 0;
  float minArm = 0;  // degrees, raw clamp range of arm's local Euler z
  float maxArm = 0;
  float minHand = 0;  // degrees, raw clamp range of hand's local Euler z
  float maxHand = 0;
  float StateBody = 0;         // "ExcvatorBody" read this step, -1..1
  float StateLBow = 0;         // "ExcvatorArm" read this step, -1..1
  Ref<Transform> projector;    // optional, kept at pos's world position
  Ref<Transform> pos;          // optional point that projector follows
  float MovementSpeed = 2;     // degrees per second at full input
  Ref<GameObject> handObj;     // the bucket's grip object; scoops only while tagged "Hand"
  Ref<Transform> objPosition;  // where a scooped load sits (world position)
  Ref<GameObject> pickObject;  // the object to scoop (the last one scooped)
  float dumpAngle = 0;         // degrees, raw bucket angle past which a held load falls
  GameEvent onPick;            // after each scoop
  GameEvent onDump;            // after each dump, once the load falls

  // Scoops pickObject into the bucket (see above); nothing when it is empty or a load
  // is held already.
  void PickObject();
  // After 5 s of game time, switches the bucket's box collider on again.
  Routine EnableCollider();
  // The load in the bucket now, or nullptr.
  GameObject* held() const;

  static void Reflect(TypeBuilder<ExcavatorControl>& t);

 private:
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  // Turns `joint` about its local z by input s within [lo, hi]; returns the new angle.
  float Turn(Transform& joint, float s, float lo, float hi) const;
  float Chain();
  void Dump();
  void RearmCollider(float seconds);
  Routine ColliderBackAfter(float seconds);
  BoxCollider* bucketCollider() const;

  Ref<GameObject> held_;                      // the load in the bucket
  Ref<Transform> heldParent_;                 // its parent before it was scooped
  float heldMass_ = 1;                        // kg, its body's mass, given back at the dump
  std::vector<Ref<Collider>> heldColliders_;  // switched off while held, on at the dump
  float lastHand_ = 0;                        // degrees, bucket angle after the last step
  RoutineHandle enableRoutine_;               // the pending EnableCollider
  bool idle_ = false;                         // a required joint is empty
};

}  // namespace ws
