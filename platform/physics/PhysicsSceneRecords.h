// Private to the physics scene (PhysicsScene*.cpp): the records it keeps per body,
// collider, rope, touching pair and event, and the helpers its sections share. Nothing
// else includes this header.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstring>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MeshGeometry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRope.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"

namespace ws {

using bullet::kNone;
using bullet::ObjectId;

// The fields every step reads come first, so the per-step passes touch one cache line
// of each record.
struct PhysicsScene::BodyRec {
  Rigidbody* rb = nullptr;
  Transform* transform = nullptr;  // rb's, cached: read every step
  uint64_t stamp = 0;              // transform stamp after our last read or write
  uint32_t serial = 0;
  ObjectId obj = kNone;
  bool dirty = true;   // shapes or motion changed: rebuild
  bool moved = false;  // moved in the last step or by code: followers follow
  // The Rigidbody's settings as last applied; BodyDesc is rebuilt when they differ.
  struct Settings {
    float mass, drag, angularDrag, sleepThreshold;
    bool useGravity, isKinematic;
    int constraints;  // (layers come from the colliders, which watch their own)
    bool operator==(const Settings&) const = default;
  } settings{};
  std::vector<int> colliders;  // slots of colliders it owns (members and followers)
  std::vector<int> members;    // collider slot per compound child index
  bullet::ObjectDesc desc;
  // Interpolated bodies: the pose at the start and at the end of the last step, and
  // while the frame is drawn the transform's own pose and stamp (see ShowInterpolated).
  bullet::Pose from, to;
  bool stepped = false;  // from and to are set
  bool shown = false;
  bullet::Pose saved;  // local pose: put back exactly
  uint64_t shownStamp = 0;
};

struct PhysicsScene::ColliderRec {
  Collider* c = nullptr;
  Transform* transform = nullptr;  // c's, cached: read every step
  uint64_t stamp = ~uint64_t(0);
  uint32_t serial = 0;
  int owner = -1;        // body slot, -1 static
  ObjectId obj = kNone;  // own world object: static colliders and followers of a body
  int child = -1;        // index in the owner's compound (members)
  int layer = 0;
  bool trigger = false;
  bool dirty = true;
  uint8_t settingsSize = 0;                // of Collider::ShapeSettings, 0: none
  const std::byte* settings = nullptr;     // the collider's shape settings
  std::array<std::byte, 32> settingsSeen;  // their values when last described
  std::vector<uint32_t> pairs;             // in pairs_, those where it is a
  Vector3 scale{1, 1, 1};
  ColliderShape shape;
  bullet::Pose rel;  // pose in the owner's frame (members, followers); world when static
  std::shared_ptr<bullet::MeshData> mesh;
};

struct PhysicsScene::RopeRec {
  PhysicsRope* rope = nullptr;
  bullet::RopeId id = -1;
  float baseLength = 0;
};

// What a solid contact looked like when last seen, for the Collision passed on.
struct PhysicsScene::ContactInfo {
  Vector3 point{0}, normal{0};  // normal from b towards a
  Vector3 relativeVelocity{0};  // b's velocity minus a's
  float impulse = 0;
};
// A touching pair of colliders; a is the one of lower serial. Kept in one table, so
// the pass over the pairs that carry on unseen walks one array.
struct PhysicsScene::Pair {
  uint32_t serialA = 0, serialB = 0;
  int slotA = -1, slotB = -1;    // collider slots: pairs are dropped before a slot is reused
  int ownerA = -1, ownerB = -1;  // body slots, -1 static (changing body drops the pairs)
  bool trigger = false;
  uint64_t lastStep = 0;
  ContactInfo contact;
};
struct PhysicsScene::Event {
  EventKind kind;
  uint32_t serialA = 0, serialB = 0;
  Ref<Collider> a, b;
  uint32_t epochA = 0, epochB = 0;
  ContactInfo contact;  // collision events
};

struct PhysicsScene::ObjUser {
  int body = -1;
  int collider = -1;
};

struct PhysicsScene::Listeners {
  uint64_t generation = 0;  // 0: not known
  uint8_t mask = 0;
};

inline uint8_t PhysicsScene::Listens(int colliderSlot) {
  const Listeners& l = listen_[colliderSlot];
  return l.generation == listenGeneration_ ? l.mask : FindListeners(colliderSlot);
}

namespace physics_scene {

inline bullet::Pose PoseOf(const Transform& t) { return {t.position(), t.rotation()}; }

// Read for every body and collider every step; a root's is its own, without a call.
inline uint64_t StampOf(const Transform& t) { return t.parent() ? t.worldStamp() : t.localStamp(); }

inline bullet::Pose Compose(const bullet::Pose& a, const bullet::Pose& b) {
  return {a.position + a.rotation * b.position, a.rotation * b.rotation};
}

inline bullet::Pose Relative(const bullet::Pose& parent, const bullet::Pose& child) {
  Quaternion inv = glm::inverse(parent.rotation);
  return {inv * (child.position - parent.position), inv * child.rotation};
}

inline bool Near(const bullet::Pose& a, const bullet::Pose& b) {
  return glm::length(a.position - b.position) < 1e-5f &&
         std::abs(glm::dot(a.rotation, b.rotation)) > 1 - 1e-7f;
}

// Equal bytes, compared in 4-byte words (`size` is a multiple of 4): inline, where a
// library call would cost more than the compare.
inline bool SameWords(const std::byte* a, const std::byte* b, size_t size) {
  for (size_t i = 0; i < size; i += 4) {
    uint32_t x, y;
    std::memcpy(&x, a + i, 4);
    std::memcpy(&y, b + i, 4);
    if (x != y) return false;
  }
  return true;
}

// The passes over every body and collider read each one's component and transform,
// which lie apart from the records: asked for a few records ahead, their loads overlap
// instead of waiting one after another.
template <class Rec>
void Prefetch(const std::vector<std::unique_ptr<Rec>>& recs, size_t i) {
  auto component = [](const Rec* r) -> const Component* {
    if constexpr (requires { r->rb; })
      return r->rb;
    else
      return r->c;
  };
  if (i + 4 < recs.size())
    if (const Rec* r = recs[i + 4].get()) {
      __builtin_prefetch(component(r));
      __builtin_prefetch(r->transform);
    }
}

inline constexpr uint8_t kAllContactCallbacks =
    Component::kTriggerEnter | Component::kTriggerStay | Component::kTriggerExit |
    Component::kCollisionEnter | Component::kCollisionExit;

// The contact callbacks some component of `go` may use (its Transform has none).
inline uint8_t ListenersOf(const GameObject& go) {
  uint8_t mask = 0;
  const Transform* t = &go.transform();
  for (const auto& c : go.components()) {
    if (!c || c.get() == t) continue;
    for (uint8_t bit = Component::kTriggerEnter; bit; bit <<= 1)
      if (c->UsesContactCallback(static_cast<Component::ContactCallback>(bit))) mask |= bit;
    if (mask == kAllContactCallbacks) break;
  }
  return mask;
}

// Calls `f` on each started, enabled component of `target` that uses the callback
// `bit`. `removals` counts colliders and bodies leaving the world: when a callback
// changes it, the object may be gone, so it is looked up again. Returns true when a
// component turned out not to use the callback (listener masks are stale).
template <class F>
inline bool SendTo(GameObject& target, Component::ContactCallback bit, const uint64_t& removals,
                   F&& f) {
  if (!target.activeInHierarchy()) return false;
  bool stale = false;
  Ref<GameObject> alive = &target;
  const Transform* t = &target.transform();
  const auto& comps = target.components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c || c == t || !c->UsesContactCallback(bit) || !c->started() || !c->enabled() ||
        c->IsDestroying())
      continue;
    const uint64_t before = removals;
    const Ref<Component> self = c;
    f(*c);
    if (removals != before && (!alive || !alive->activeInHierarchy())) return true;
    if (const Component* still = self.get()) stale |= !still->UsesContactCallback(bit);
  }
  return stale;
}

}  // namespace physics_scene
}  // namespace ws
