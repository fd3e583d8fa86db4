// Engine-internal: the bridge between components (Rigidbody, colliders, PhysicsRope)
// and the Bullet world. Game code uses Physics.h and the components instead.
//
// Each physics step (FramePhase::FixedStep):
//   1. Sync: bodies and colliders enter or leave the world; a collider belongs to the
//      nearest ancestor's body (compound) or is static; transforms written by code since
//      the last step move their bodies (teleport) and static colliders; changed settings
//      and shapes are applied.
//   2. One Bullet step of Time::fixedDeltaTime().
//   3. Dynamic bodies that moved write their pose back to their transforms.
//   4. Touching collider pairs are compared with the previous step's: new pairs enter,
//      trigger pairs that persist stay, pairs gone exit. Colliders that were disabled,
//      deactivated or destroyed have already lost their pairs silently.
// Then FramePhase::Contacts delivers the events in a fixed order (trigger enter, stay,
// exit, collision enter, exit; within each by the colliders' creation order) to the
// started, enabled components of both objects (and of the bodies' objects). Components
// that do not override a callback are skipped once their base implementation has run,
// and events nobody on either side listens to are not queued at all.
// The world draws nothing itself: the render side reads the ropes (ForEachRope) and
// their points. Interpolated bodies show their blended pose from FramePhase::EndOfFrame
// until the frame is drawn (FramePhase::AfterRender).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Physics.h"
#include "platform/physics/bullet/BulletWorld.h"

namespace ws {

class Collider;
class MeshGeometry;
class PhysicsRope;
class Rigidbody;

// What a collider asks of the world, in its object's frame, already scaled.
struct ColliderShape {
  bullet::ShapeKind kind = bullet::ShapeKind::Box;
  Vector3 center{0, 0, 0};
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};
  float radius = 0.5f;
  float height = 2;
  int axis = 1;
  const MeshGeometry* mesh = nullptr;
  uint64_t meshRevision = 0;
  Vector3 meshScale{1, 1, 1};
  bool operator==(const ColliderShape&) const = default;
};

// Layer matrix and world settings (Physics.h reads and writes them, Physics.cpp loads
// them).
struct PhysicsSettings {
  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  int collideMask[32];  // bit j of collideMask[i]: layers i and j collide
  std::string layerNames[32];
  PhysicsSettings();
  bool Collide(int a, int b) const { return (collideMask[a & 31] >> (b & 31)) & 1; }
};
// The settings; the first call in a run (and the first after Engine::Reset, unless code
// installed settings) loads the settings file (Physics::settingsFile()).
PhysicsSettings& GetPhysicsSettings();
// The settings as they are, without loading the file (the world's own set-up).
PhysicsSettings& CurrentPhysicsSettings();
// After Engine::Reset: settings that came from the file load again on next use.
void ReloadPhysicsSettingsOnNextUse();

class PhysicsScene {
 public:
  static PhysicsScene& Get();

  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  void Add(PhysicsRope& r);
  void Remove(PhysicsRope& r);
  // Calls `visit` on every rope in the world, in the order they came in.
  void ForEachRope(const std::function<void(const PhysicsRope&)>& visit) const;

  // Brings the world up to date with the components (step 1 above).
  void Sync();
  // Steps 1 to 4.
  void Step(float dt);
  // Delivers the events of the last Step.
  void DeliverContacts();
  // Interpolated bodies: their transforms show the blended pose while the frame is
  // drawn (FramePhase::EndOfFrame until FramePhase::AfterRender), then the physics pose.
  void ShowInterpolated();
  void RestoreShown();

  // Nearest hit. `sync` first brings the world up to date (skip it in batches);
  // `hitTriggers`: -1 as Physics::queriesHitTriggers says, 0 never, 1 always.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
               RaycastHit& hit, bool sync = true, int hitTriggers = -1);

  // The body's world object, created now if the body is enabled but not in yet.
  bullet::ObjectId Realize(Rigidbody& rb);
  // Kinematic bodies travel there during the next step (with the velocity that takes);
  // dynamic ones are teleported. The transform is set at once.
  void MoveBody(Rigidbody& rb, const Vector3& position, const Quaternion& rotation);
  Rigidbody* AttachedBody(const Collider& c) const;
  void ColliderBounds(const Collider& c, Vector3& center, Vector3& extents) const;

  bullet::World& world() { return *world_; }
  void SetGravity(const Vector3& g) { world_->SetGravity(g); }
  // Wall time of the last Step: all of it, and the part inside Bullet.
  double lastStepSeconds() const { return lastStepSeconds_; }
  double lastBulletSeconds() const { return world_->lastStepSeconds(); }
  std::string Dump() const;
  // Drops every body, collider and rope (after Engine::Reset) and installs the hooks.
  void Clear();
  ~PhysicsScene();

 private:
  PhysicsScene();
  struct BodyRec;
  struct ColliderRec;
  struct RopeRec;
  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
  // The records below are defined in PhysicsSceneRecords.h, private to PhysicsScene*.cpp.
  struct ContactInfo;
  struct Pair;
  struct Event;
  void InstallHooks();
  int FindOwner(const Transform& t) const;
  bool IsMember(const ColliderRec& r) const;
  bool IsDynamicSide(const ColliderRec& r) const;
  bullet::ObjectDesc BodyDesc(const BodyRec& b) const;
  bullet::ShapeDesc ShapeFor(const ColliderRec& r, bool inOwnerFrame) const;
  bullet::Pose OwnerPose(const BodyRec& b) const;
  void RefreshCollider(ColliderRec& r);
  bool Unchanged(const ColliderRec& r) const;
  void SetOwner(ColliderRec& r, int owner);
  void RebuildBody(int slot);
  void MarkDirty(BodyRec& b);
  void PlaceOwn(ColliderRec& r);
  void DestroyOwn(ColliderRec& r);
  void DropContacts(ColliderRec& r);
  void PushEvent(EventKind kind, const Pair& p);
  void RemovePair(size_t index);
  bool Live(int bodySlot) const;
  uint8_t Listens(int colliderSlot);  // FindListeners when not known
  uint8_t FindListeners(int colliderSlot);
  void SyncRopes();
  void AssignOwners();
  void WriteBack();
  void ComputeEvents();
  ColliderRec* RecFor(bullet::ObjectId obj, int child) const;

  std::unique_ptr<bullet::World> world_;
  std::vector<std::unique_ptr<BodyRec>> bodies_;
  std::vector<std::unique_ptr<ColliderRec>> colliders_;
  std::vector<std::unique_ptr<RopeRec>> ropes_;
  struct ObjUser;
  std::vector<ObjUser> objUsers_;  // by bullet::ObjectId
  std::vector<Pair> pairs_;
  std::vector<Event> events_;
  std::vector<bullet::Contact> contacts_;
  std::vector<bullet::ObjectId> awake_;  // scratch of WriteBack
  std::vector<int> liveDynamic_;         // slots of the dynamic bodies that are live
  std::vector<int> moving_;              // scratch of Sync: slots of bodies that moved
  std::vector<int> interpolated_;        // slots of bodies with interpolation, as of the last Sync
  bool anyShown_ = false;                // some transform shows an interpolated pose
  // By body slot: awake or kinematic after the last step (static colliders and sleeping
  // bodies cannot change their contacts).
  std::vector<uint8_t> live_;
  // By collider slot: the contact callbacks some component on its object or its body's
  // object may use.
  struct Listeners;
  std::vector<Listeners> listen_;
  uint32_t nextSerial_ = 1;
  uint64_t stepCount_ = 0;
  uint64_t removals_ = 0;  // bodies and colliders removed so far: callbacks may remove some
  // Generation of the colliders' listener masks: bumped when components come or go, or
  // when a delivery finds a component that does not use a callback.
  uint64_t listenGeneration_ = 1;
  uint64_t seenComponentsVersion_ = 0;
  bool ownersDirty_ = true;
  bool bodiesDirty_ = false;  // some body waits to be rebuilt (MarkDirty)
  double lastStepSeconds_ = 0;
};

}  // namespace ws
