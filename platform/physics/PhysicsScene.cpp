#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstring>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRope.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Graphics.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderPrimitives.h"

namespace ws {

using bullet::kNone;
using bullet::ObjectId;

// The fields every step reads come first, so the per-step passes touch one cache line
// of each record.
struct PhysicsScene::BodyRec {
  Rigidbody* rb = nullptr;
  Transform* transform = nullptr;  // rb's, cached: read every step
  uint64_t stamp = 0;  // transform stamp after our last read or write
  uint32_t serial = 0;
  ObjectId obj = kNone;
  bool dirty = true;            // shapes or motion changed: rebuild
  bool moved = false;           // moved in the last step or by code: followers follow
  // The Rigidbody's settings as last applied; BodyDesc is rebuilt when they differ.
  struct Settings {
    float mass, drag, angularDrag, sleepThreshold;
    bool useGravity, isKinematic;
    int constraints;  // (layers come from the colliders, which watch their own)
    bool operator==(const Settings&) const = default;
  } settings{};
  std::vector<int> colliders;   // slots of colliders it owns (members and followers)
  std::vector<int> members;     // collider slot per compound child index
  bullet::ObjectDesc desc;
  // Interpolated bodies: the pose at the start and at the end of the last step, and
  // while the frame is drawn the transform's own pose and stamp (see ShowInterpolated).
  bullet::Pose from, to;
  bool stepped = false;  // from and to are set
  bool shown = false;
  bullet::Pose saved;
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
  std::vector<uint32_t> pairs;  // in pairs_, those where it is a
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

namespace {

bullet::Pose PoseOf(const Transform& t) { return {t.position(), t.rotation()}; }

// Read for every body and collider every step; a root's is its own, without a call.
uint64_t StampOf(const Transform& t) { return t.parent() ? t.worldStamp() : t.localStamp(); }

bullet::Pose Compose(const bullet::Pose& a, const bullet::Pose& b) {
  return {a.position + a.rotation * b.position, a.rotation * b.rotation};
}

bullet::Pose Relative(const bullet::Pose& parent, const bullet::Pose& child) {
  Quaternion inv = glm::inverse(parent.rotation);
  return {inv * (child.position - parent.position), inv * child.rotation};
}

bool Near(const bullet::Pose& a, const bullet::Pose& b) {
  return glm::length(a.position - b.position) < 1e-5f &&
         std::abs(glm::dot(a.rotation, b.rotation)) > 1 - 1e-7f;
}

// Equal bytes, compared in 4-byte words (`size` is a multiple of 4): inline, where a
// library call would cost more than the compare.
bool SameWords(const std::byte* a, const std::byte* b, size_t size) {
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

constexpr uint8_t kAllContactCallbacks = Component::kTriggerEnter | Component::kTriggerStay |
                                         Component::kTriggerExit | Component::kCollisionEnter |
                                         Component::kCollisionExit;

// The contact callbacks some component of `go` may use (its Transform has none).
uint8_t ListenersOf(const GameObject& go) {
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
bool SendTo(GameObject& target, Component::ContactCallback bit, const uint64_t& removals, F&& f) {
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

}  // namespace

PhysicsSettings::PhysicsSettings() {
  std::fill(std::begin(collideMask), std::end(collideMask), -1);
  layerNames[0] = "Default";
  layerNames[1] = "TransparentFX";
  layerNames[2] = "Ignore Raycast";
  layerNames[4] = "Water";
  layerNames[5] = "UI";
}

// ------------------------------------------------------------------ lifetime

PhysicsScene& PhysicsScene::Get() {
  // Never destroyed: colliders in scenes torn down at exit still unregister from it.
  static PhysicsScene* scene = new PhysicsScene;
  return *scene;
}

PhysicsScene::PhysicsScene() : world_(std::make_unique<bullet::World>()) {
  // Loading the settings file sets the gravity again; it cannot run from here.
  world_->SetGravity(CurrentPhysicsSettings().gravity);
  // The renderer's hooks first, now and after every reset (reset hooks run in the order
  // they were added): interpolated poses are undone after the frame is drawn.
  Graphics::EnsureHooked();
  InstallHooks();
  // Engine::Reset clears every hook before it runs the reset hooks.
  Engine::AddResetHook([] { Get().Clear(); });
}

PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::InstallHooks() {
  Engine& e = Engine::Get();
  e.AddHook(FramePhase::FixedStep, [] { Get().Step(Time::fixedDeltaTime()); });
  e.AddHook(FramePhase::Contacts, [] { Get().DeliverContacts(); });
  // After LateUpdate and before the Render phase, whatever order the hooks were added in.
  e.AddHook(FramePhase::EndOfFrame, [] { Get().DrawRopes(); });
  e.AddHook(FramePhase::EndOfFrame, [] { Get().ShowInterpolated(); });
  // After the renderer's own Render hook (see the constructor).
  e.AddHook(FramePhase::Render, [] { Get().RestoreShown(); });
}

void PhysicsScene::Clear() {
  for (auto& r : ropes_)
    if (r) r->rope->slot_ = -1;
  for (auto& c : colliders_)
    if (c) {
      c->c->slot_ = -1;
      ++c->c->epoch_;
    }
  for (auto& b : bodies_)
    if (b) b->rb->slot_ = -1;
  ropes_.clear();
  colliders_.clear();
  bodies_.clear();
  objUsers_.clear();
  pairs_.clear();
  events_.clear();
  liveDynamic_.clear();
  interpolated_.clear();
  anyShown_ = false;
  live_.clear();
  listen_.clear();
  world_ = std::make_unique<bullet::World>();
  ReloadPhysicsSettingsOnNextUse();
  world_->SetGravity(CurrentPhysicsSettings().gravity);
  ownersDirty_ = true;
  InstallHooks();
}

// ------------------------------------------------------------------ registration

namespace {
template <class Rec>
int TakeSlot(std::vector<std::unique_ptr<Rec>>& slots) {
  for (size_t i = 0; i < slots.size(); ++i)
    if (!slots[i]) {
      slots[i] = std::make_unique<Rec>();
      return static_cast<int>(i);
    }
  slots.push_back(std::make_unique<Rec>());
  return static_cast<int>(slots.size() - 1);
}
}  // namespace

void PhysicsScene::Add(Collider& c) {
  if (c.slot_ >= 0) return;
  int slot = TakeSlot(colliders_);
  ColliderRec& r = *colliders_[slot];
  r.c = &c;
  r.transform = &c.transform();
  r.serial = nextSerial_++;
  c.slot_ = slot;
  if (listen_.size() < colliders_.size()) listen_.resize(colliders_.size());
  listen_[slot] = {};
  ownersDirty_ = true;
}

void PhysicsScene::Remove(Collider& c) {
  if (c.slot_ < 0) return;
  ColliderRec& r = *colliders_[c.slot_];
  DropContacts(r);
  if (r.owner >= 0 && bodies_[r.owner]) {
    BodyRec& b = *bodies_[r.owner];
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), c.slot_),
                      b.colliders.end());
    if (r.child >= 0) MarkDirty(b);
  }
  DestroyOwn(r);
  colliders_[c.slot_].reset();
  c.slot_ = -1;
  ++c.epoch_;
  ++removals_;
}

void PhysicsScene::Add(Rigidbody& rb) {
  if (rb.slot_ >= 0) return;
  int slot = TakeSlot(bodies_);
  BodyRec& b = *bodies_[slot];
  b.rb = &rb;
  b.transform = &rb.transform();
  b.serial = nextSerial_++;
  rb.slot_ = slot;
  bodiesDirty_ = true;  // new: built at the next sync
  if (live_.size() < bodies_.size()) live_.resize(bodies_.size());
  live_[slot] = false;
  ownersDirty_ = true;
}

void PhysicsScene::Remove(Rigidbody& rb) {
  if (rb.slot_ < 0) return;
  RestoreShown();  // the object keeps its physics pose
  BodyRec& b = *bodies_[rb.slot_];
  for (int cs : b.colliders)
    if (colliders_[cs]) {
      ColliderRec& r = *colliders_[cs];
      // Its colliders join another body or become static: a new stint, no exits.
      DropContacts(r);
      DestroyOwn(r);
      r.owner = -1;
      r.child = -1;
      r.dirty = true;
    }
  if (b.obj != kNone) {
    world_->Destroy(b.obj);
    objUsers_[b.obj] = {};
  }
  bodies_[rb.slot_].reset();
  live_[rb.slot_] = false;
  rb.slot_ = -1;
  ownersDirty_ = true;
  ++removals_;
}

void PhysicsScene::Add(PhysicsRope& rope) {
  if (rope.slot_ >= 0) return;
  int slot = TakeSlot(ropes_);
  ropes_[slot]->rope = &rope;
  rope.slot_ = slot;
}

void PhysicsScene::Remove(PhysicsRope& rope) {
  if (rope.slot_ < 0) return;
  RopeRec& r = *ropes_[rope.slot_];
  if (r.id >= 0) world_->DestroyRope(r.id);
  ropes_[rope.slot_].reset();
  rope.slot_ = -1;
}

// ------------------------------------------------------------------ sync

int PhysicsScene::FindOwner(const Transform& t) const {
  for (const Transform* p = &t; p; p = p->parent())
    for (const auto& comp : p->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_ >= 0 && !rb->IsDestroying())
        return rb->slot_;
  return -1;
}

bool PhysicsScene::IsMember(const ColliderRec& r) const {
  return r.owner >= 0 && !r.trigger && r.shape.kind != bullet::ShapeKind::Mesh;
}

bool PhysicsScene::IsDynamicSide(const ColliderRec& r) const {
  return r.owner >= 0 && bodies_[r.owner] && !bodies_[r.owner]->rb->isKinematic;
}

bullet::ObjectDesc PhysicsScene::BodyDesc(const BodyRec& b) const {
  const Rigidbody& rb = *b.rb;
  const PhysicsSettings& s = GetPhysicsSettings();
  bullet::ObjectDesc d;
  d.motion = rb.isKinematic ? bullet::Motion::Kinematic : bullet::Motion::Dynamic;
  d.hasBody = true;
  d.owner = static_cast<int>(b.serial);
  d.group = 0;
  d.mask = 0;
  for (int cs : b.colliders) {
    const ColliderRec& r = *colliders_[cs];
    if (r.child < 0) continue;
    d.group |= 1 << (r.layer & 31);
    d.mask |= s.collideMask[r.layer & 31];
  }
  if (d.group == 0) {
    int layer = rb.gameObject().layer & 31;
    d.group = 1 << layer;
    d.mask = s.collideMask[layer];
  }
  d.mass = rb.mass;
  d.linearDamping = rb.drag;
  d.angularDamping = rb.angularDrag;
  d.useGravity = rb.useGravity;
  d.canSleep = rb.sleepThreshold > 0;
  const int k = rb.constraints;
  d.linearFactor = {k & FreezePositionX ? 0.f : 1.f, k & FreezePositionY ? 0.f : 1.f,
                    k & FreezePositionZ ? 0.f : 1.f};
  d.angularFactor = {k & FreezeRotationX ? 0.f : 1.f, k & FreezeRotationY ? 0.f : 1.f,
                     k & FreezeRotationZ ? 0.f : 1.f};
  return d;
}

bullet::Pose PhysicsScene::OwnerPose(const BodyRec& b) const {
  if (b.obj != kNone) return world_->GetPose(b.obj);
  return PoseOf(b.rb->transform());
}

bullet::ShapeDesc PhysicsScene::ShapeFor(const ColliderRec& r, bool inOwnerFrame) const {
  bullet::ShapeDesc s;
  s.kind = r.shape.kind;
  s.center = r.shape.center;
  s.halfExtents = r.shape.halfExtents;
  s.radius = r.shape.radius;
  s.height = r.shape.height;
  s.axis = r.shape.axis;
  s.mesh = r.mesh;
  if (inOwnerFrame) {
    s.center = r.rel.position + r.rel.rotation * s.center;
    s.rotation = r.rel.rotation;
  }
  return s;
}

void PhysicsScene::SetOwner(ColliderRec& r, int owner) {
  if (r.owner >= 0 && bodies_[r.owner]) {
    auto& list = bodies_[r.owner]->colliders;
    list.erase(std::remove(list.begin(), list.end(), r.c->slot_), list.end());
    MarkDirty(*bodies_[r.owner]);
  }
  // Joining or leaving a body makes a new stint in the world: no exits for the old one.
  DropContacts(r);
  DestroyOwn(r);
  r.owner = owner;
  r.child = -1;
  r.dirty = true;
  listen_[r.c->slot_].generation = 0;  // another body's object listens now
  if (owner >= 0) {
    bodies_[owner]->colliders.push_back(r.c->slot_);
    MarkDirty(*bodies_[owner]);
  }
}

// Reads the collider's flags, layer, shape and pose; marks what must be rebuilt.
// Asked of every collider every step, so kept small enough to inline: nothing to do
// when it did not move and its flags, layer and shape settings' bytes are as last read.
bool PhysicsScene::Unchanged(const ColliderRec& r) const {
  const Collider& c = *r.c;
  return !r.dirty && r.settingsSize && StampOf(*r.transform) == r.stamp &&
         c.isTrigger == r.trigger && c.gameObject().layer == r.layer &&
         SameWords(r.settings, r.settingsSeen.data(), r.settingsSize);
}

void PhysicsScene::RefreshCollider(ColliderRec& r) {
  Collider& c = *r.c;
  Transform& t = *r.transform;
  const uint64_t stamp = StampOf(t);
  const bool moved = stamp != r.stamp;
  const bool trigger = c.isTrigger;
  const int layer = c.gameObject().layer;
  if (!moved && !r.dirty && trigger == r.trigger && layer == r.layer) {
    // No settings to compare (Unchanged): the shape itself tells.
    if (r.settingsSize) {
      if (SameWords(r.settings, r.settingsSeen.data(), r.settingsSize)) return;
    } else {
      ColliderShape shape = r.shape;  // described over a copy, so bytes compare
      c.Describe(r.scale, shape);
      if (std::memcmp(&shape, &r.shape, sizeof shape) == 0) return;
    }
  }
  if (moved && !r.dirty) {
    int owner = FindOwner(t);  // re-parented?
    if (owner != r.owner) SetOwner(r, owner);
  }
  Vector3 scale = moved || r.dirty ? t.lossyScale() : r.scale;
  ColliderShape shape;
  c.Describe(scale, shape);
  const std::span<const std::byte> settings = c.ShapeSettings();
  // Compared a word at a time every step (sizes in whole words, as the fields are).
  r.settingsSize = settings.size() <= r.settingsSeen.size() && settings.size() % 4 == 0
                       ? static_cast<uint8_t>(settings.size())
                       : 0;
  r.settings = settings.data();
  std::copy_n(settings.data(), r.settingsSize, r.settingsSeen.begin());
  const bool structural = r.dirty || trigger != r.trigger || layer != r.layer || !(shape == r.shape);
  if (trigger != r.trigger && !r.dirty) DropContacts(r);  // a new stint
  if (shape.kind == bullet::ShapeKind::Mesh && (r.dirty || !(shape == r.shape))) {
    if (shape.mesh) {
      std::vector<Vector3> v = shape.mesh->vertices;
      for (Vector3& p : v) p *= shape.meshScale;
      r.mesh = bullet::MeshData::Build(std::move(v), shape.mesh->normals, shape.mesh->uv,
                                       shape.mesh->triangles);
    } else {
      r.mesh.reset();
    }
  }
  r.trigger = trigger;
  r.layer = layer;
  r.shape = shape;
  r.scale = scale;
  r.stamp = stamp;
  const bullet::Pose world = PoseOf(t);
  const bullet::Pose rel =
      r.owner >= 0 ? Relative(PoseOf(*bodies_[r.owner]->transform), world) : world;
  const bool relChanged = !Near(rel, r.rel);
  r.rel = rel;
  r.dirty = false;
  if (r.owner >= 0) {
    if (structural || (relChanged && IsMember(r))) MarkDirty(*bodies_[r.owner]);
  } else if (structural || r.obj == kNone) {
    PlaceOwn(r);
  } else if (relChanged) {
    world_->SetPose(r.obj, world);
  }
}

void PhysicsScene::DestroyOwn(ColliderRec& r) {
  if (r.obj == kNone) return;
  world_->Destroy(r.obj);
  objUsers_[r.obj] = {};
  r.obj = kNone;
}

// Static colliders and followers of a body (triggers, meshes) have their own object.
void PhysicsScene::PlaceOwn(ColliderRec& r) {
  const PhysicsSettings& s = GetPhysicsSettings();
  bullet::ObjectDesc d;
  bullet::Pose pose = r.rel;
  if (r.owner >= 0) {
    const BodyRec& b = *bodies_[r.owner];
    d.motion = bullet::Motion::Kinematic;
    d.hasBody = true;
    d.owner = static_cast<int>(b.serial);
    pose = Compose(OwnerPose(b), r.rel);
  }
  d.trigger = r.trigger;
  d.group = 1 << (r.layer & 31);
  d.mask = s.collideMask[r.layer & 31];
  std::vector<bullet::ShapeDesc> shapes{ShapeFor(r, false)};
  if (r.obj == kNone) {
    r.obj = world_->Create(d, pose, std::move(shapes));
    if (static_cast<size_t>(r.obj) >= objUsers_.size()) objUsers_.resize(r.obj + 1);
  } else {
    world_->Rebuild(r.obj, d, std::move(shapes));
    world_->SetPose(r.obj, pose);
  }
  objUsers_[r.obj] = {-1, r.c->slot_};
}

void PhysicsScene::MarkDirty(BodyRec& b) {
  b.dirty = true;
  bodiesDirty_ = true;
}

void PhysicsScene::RebuildBody(int slot) {
  BodyRec& b = *bodies_[slot];
  std::vector<bullet::ShapeDesc> shapes;
  b.members.clear();
  for (int cs : b.colliders) {
    ColliderRec& r = *colliders_[cs];
    if (IsMember(r)) {
      DestroyOwn(r);
      r.child = static_cast<int>(shapes.size());
      b.members.push_back(cs);
      shapes.push_back(ShapeFor(r, true));
    } else {
      r.child = -1;
    }
  }
  bullet::ObjectDesc d = BodyDesc(b);
  if (b.obj == kNone) {
    b.obj = world_->Create(d, PoseOf(b.rb->transform()), std::move(shapes));
    if (static_cast<size_t>(b.obj) >= objUsers_.size()) objUsers_.resize(b.obj + 1);
    objUsers_[b.obj] = {slot, -1};
  } else {
    world_->Rebuild(b.obj, d, std::move(shapes));
  }
  b.desc = d;
  const Rigidbody& rb = *b.rb;
  b.settings = {rb.mass,       rb.drag,        rb.angularDrag, rb.sleepThreshold,
                rb.useGravity, rb.isKinematic, rb.constraints};
  b.stamp = StampOf(rb.transform());
  live_[slot] = true;
  if (d.motion == bullet::Motion::Dynamic) liveDynamic_.push_back(slot);
  b.dirty = false;
  for (int cs : b.colliders) {
    ColliderRec& r = *colliders_[cs];
    if (!IsMember(r)) PlaceOwn(r);
  }
}

void PhysicsScene::AssignOwners() {
  ownersDirty_ = false;
  for (auto& c : colliders_) {
    if (!c || c->c->IsDestroying()) continue;
    int owner = FindOwner(c->c->transform());
    if (owner != c->owner) SetOwner(*c, owner);
  }
}

void PhysicsScene::Sync() {
  RestoreShown();  // the world reads the transforms as physics and code left them
  // Bodies: those on their way out (Destroy asked, which marks the components too)
  // leave now; the others take their settings and transforms written by code (teleport).
  moving_.clear();
  interpolated_.clear();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Prefetch(bodies_, i);
    if (!bodies_[i]) continue;
    BodyRec& b = *bodies_[i];
    if (b.rb->IsDestroying()) {
      Remove(*b.rb);
      continue;
    }
    if (b.rb->interpolation == RigidbodyInterpolation::Interpolate)
      interpolated_.push_back(static_cast<int>(i));
    else if (b.stepped)
      b.stepped = false;
    if (b.obj == kNone || b.dirty) {
      b.moved = false;
      continue;
    }
    const Rigidbody& rb = *b.rb;
    const BodyRec::Settings settings{rb.mass,       rb.drag,        rb.angularDrag, rb.sleepThreshold,
                                     rb.useGravity, rb.isKinematic, rb.constraints};
    if (!(settings == b.settings)) {
      b.settings = settings;
      bullet::ObjectDesc d = BodyDesc(b);
      if (d.motion != b.desc.motion) MarkDirty(b);  // followers change with it
      world_->SetDesc(b.obj, d);
      b.desc = d;
    }
    const uint64_t stamp = StampOf(*b.transform);
    if (stamp != b.stamp) {
      world_->SetPose(b.obj, PoseOf(*b.transform));
      b.stamp = stamp;
      b.moved = true;
    } else if (b.moved != static_cast<bool>(live_[i])) {
      b.moved = live_[i];  // (stores only what changes: most records stay clean)
    }
    if (b.moved) moving_.push_back(static_cast<int>(i));
  }

  if (ownersDirty_) AssignOwners();

  for (size_t i = 0; i < colliders_.size(); ++i) {
    Prefetch(colliders_, i);
    ColliderRec* c = colliders_[i].get();
    if (!c) continue;
    if (c->c->IsDestroying())
      Remove(*c->c);
    else if (!Unchanged(*c))
      RefreshCollider(*c);
  }

  if (bodiesDirty_) {
    bodiesDirty_ = false;
    for (size_t i = 0; i < bodies_.size(); ++i)
      if (bodies_[i] && bodies_[i]->dirty) RebuildBody(static_cast<int>(i));
  }

  // Followers ride on their bodies.
  for (int slot : moving_) {
    BodyRec* b = bodies_[slot].get();
    if (!b || !b->moved || b->obj == kNone) continue;
    bool havePose = false;
    bullet::Pose pose;
    for (int cs : b->colliders) {
      ColliderRec& r = *colliders_[cs];
      if (r.obj == kNone) continue;
      if (!havePose) pose = world_->GetPose(b->obj);
      havePose = true;
      world_->SetPose(r.obj, Compose(pose, r.rel));
    }
  }
  SyncRopes();
}

void PhysicsScene::SyncRopes() {
  for (auto& rp : ropes_) {
    if (!rp) continue;
    RopeRec& r = *rp;
    PhysicsRope& rope = *r.rope;
    Transform& top = rope.topAnchor ? *rope.topAnchor.get() : rope.transform();
    const Vector3 anchorWorld = top.position();
    ObjectId anchorObj = kNone;
    Vector3 anchorPoint = anchorWorld;
    int anchorBody = FindOwner(top);
    if (anchorBody >= 0 && bodies_[anchorBody]->obj != kNone && !bodies_[anchorBody]->dirty) {
      anchorObj = bodies_[anchorBody]->obj;
      bullet::Pose p = world_->GetPose(anchorObj);
      anchorPoint = glm::inverse(p.rotation) * (anchorWorld - p.position);
    }
    ObjectId loadObj = kNone;
    Rigidbody* load = rope.load.get();
    if (load && load->slot_ >= 0 && bodies_[load->slot_]) loadObj = bodies_[load->slot_]->obj;
    if (r.id < 0) {
      float base = rope.length;
      if (base < 0) {
        Vector3 end = load ? load->transform().TransformPoint(rope.loadAnchor)
                           : anchorWorld - Vector3(0, 1, 0);
        base = std::max(0.05f, glm::distance(anchorWorld, end) - rope.extension);
      }
      r.baseLength = base;
      rope.length = base;
      r.id = world_->CreateRope(anchorObj, anchorPoint, loadObj, rope.loadAnchor,
                                base + rope.extension, std::max(1, rope.segments));
    } else {
      world_->SetRopeAnchor(r.id, anchorObj, anchorPoint);
      world_->SetRopeLoad(r.id, loadObj, rope.loadAnchor);
    }
    world_->SetRopeLength(r.id, std::max(0.05f, rope.length + rope.extension));
  }
}

// ------------------------------------------------------------------ step

void PhysicsScene::Step(float dt) {
  auto t0 = std::chrono::steady_clock::now();
  GetPhysicsSettings();  // the first use in a run loads them
  Sync();
  for (int slot : interpolated_)
    if (BodyRec* b = bodies_[slot].get(); b && b->obj != kNone) b->from = world_->GetPose(b->obj);
  world_->Step(dt);
  WriteBack();
  for (int slot : interpolated_)
    if (BodyRec* b = bodies_[slot].get(); b && b->obj != kNone) {
      b->to = world_->GetPose(b->obj);
      b->stepped = true;
    }
  for (auto& rp : ropes_)
    if (rp && rp->id >= 0) world_->GetRopePoints(rp->id, rp->rope->points_);
  ComputeEvents();
  lastStepSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void PhysicsScene::WriteBack() {
  // Only awake dynamic bodies can have moved; the others rest (live: awake or kinematic).
  for (int slot : liveDynamic_)
    if (BodyRec* b = bodies_[slot].get(); b && b->desc.motion == bullet::Motion::Dynamic)
      live_[slot] = false;
  liveDynamic_.clear();
  awake_.clear();
  world_->CollectAwakeDynamic(awake_);
  for (ObjectId id : awake_) {
    if (id < 0 || static_cast<size_t>(id) >= objUsers_.size()) continue;
    const int slot = objUsers_[id].body;
    if (slot < 0 || !bodies_[slot] || bodies_[slot]->obj != id) continue;
    BodyRec& b = *bodies_[slot];
    live_[slot] = true;
    liveDynamic_.push_back(slot);
    bullet::Pose p = world_->GetPose(b.obj);
    Transform& t = *b.transform;
    t.SetPositionAndRotation(p.position, p.rotation);
    b.stamp = StampOf(t);
    for (int cs : b.colliders) {
      ColliderRec& r = *colliders_[cs];
      r.stamp = StampOf(*r.transform);
    }
  }
}

PhysicsScene::ColliderRec* PhysicsScene::RecFor(ObjectId obj, int child) const {
  if (obj < 0 || static_cast<size_t>(obj) >= objUsers_.size()) return nullptr;
  const ObjUser& u = objUsers_[obj];
  if (u.collider >= 0) return colliders_[u.collider].get();
  if (u.body < 0 || !bodies_[u.body]) return nullptr;
  const auto& members = bodies_[u.body]->members;
  if (child < 0 || child >= static_cast<int>(members.size())) return nullptr;
  return colliders_[members[child]].get();
}

// An awake or kinematic body; static colliders (-1) and sleeping bodies cannot change
// their contacts.
bool PhysicsScene::Live(int bodySlot) const {
  return bodySlot >= 0 && live_[bodySlot];
}

void PhysicsScene::ComputeEvents() {
  ++stepCount_;
  if (Component::componentsVersion() != seenComponentsVersion_) {
    seenComponentsVersion_ = Component::componentsVersion();
    ++listenGeneration_;
  }
  contacts_.clear();
  // Pairs of sleeping or static colliders are not reported: they carry on unchanged.
  world_->CollectContacts(contacts_);
  const PhysicsSettings& s = GetPhysicsSettings();
  for (const bullet::Contact& ct : contacts_) {
    ColliderRec* ra = RecFor(ct.a, ct.childA);
    ColliderRec* rb = RecFor(ct.b, ct.childB);
    if (!ra || !rb || ra == rb) continue;
    if (!s.Collide(ra->layer, rb->layer)) continue;
    const bool trigger = ra->trigger || rb->trigger;
    if (trigger ? (ra->owner < 0 && rb->owner < 0) : !(IsDynamicSide(*ra) || IsDynamicSide(*rb)))
      continue;
    Vector3 normal = ct.normal;
    if (ra->serial > rb->serial) {
      std::swap(ra, rb);
      normal = -normal;
    }
    Pair* p = nullptr;
    for (uint32_t i : ra->pairs)
      if (pairs_[i].serialB == rb->serial) {
        p = &pairs_[i];
        break;
      }
    if (p && p->lastStep == stepCount_) continue;  // another point of the same pair
    const bool entered = !p;
    if (entered) {
      ra->pairs.push_back(static_cast<uint32_t>(pairs_.size()));
      p = &pairs_.emplace_back();
      p->serialA = ra->serial;
      p->serialB = rb->serial;
      p->slotA = ra->c->slot_;
      p->slotB = rb->c->slot_;
      p->ownerA = ra->owner;
      p->ownerB = rb->owner;
      p->trigger = trigger;
      Vector3 va(0), vb(0);
      if (ra->owner >= 0 && bodies_[ra->owner]->obj != kNone)
        va = world_->linearVelocity(bodies_[ra->owner]->obj);
      if (rb->owner >= 0 && bodies_[rb->owner]->obj != kNone)
        vb = world_->linearVelocity(bodies_[rb->owner]->obj);
      p->contact.relativeVelocity = vb - va;
    }
    p->lastStep = stepCount_;
    if (!trigger) p->contact = {ct.point, normal, p->contact.relativeVelocity, ct.impulse};
    if (entered || trigger)
      PushEvent(entered ? (trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter)
                        : EventKind::TriggerStay,
                *p);
  }
  // Pairs not seen: carried on when neither side can have moved, else ended.
  for (size_t i = 0; i < pairs_.size();) {
    Pair& p = pairs_[i];
    if (p.lastStep == stepCount_) {
      ++i;
    } else if (!Live(p.ownerA) && !Live(p.ownerB)) {
      if (p.trigger && ((Listens(p.slotA) | Listens(p.slotB)) & Component::kTriggerStay))
        PushEvent(EventKind::TriggerStay, p);
      ++i;
    } else {
      PushEvent(p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p);
      RemovePair(i);
    }
  }
  std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
    if (x.kind != y.kind) return x.kind < y.kind;
    if (x.serialA != y.serialA) return x.serialA < y.serialA;
    return x.serialB < y.serialB;
  });
}

namespace {
constexpr Component::ContactCallback kCallbackOf[] = {
    Component::kTriggerEnter, Component::kTriggerStay, Component::kTriggerExit,
    Component::kCollisionEnter, Component::kCollisionExit};
}  // namespace

uint8_t PhysicsScene::FindListeners(int slot) {
  Listeners& l = listen_[slot];
  {
    const ColliderRec& r = *colliders_[slot];
    l.generation = listenGeneration_;
    const GameObject& own = r.c->gameObject();
    l.mask = ListenersOf(own);
    if (r.owner >= 0 && bodies_[r.owner]) {
      const GameObject& body = bodies_[r.owner]->rb->gameObject();
      if (&body != &own) l.mask |= ListenersOf(body);
    }
  }
  return l.mask;
}

void PhysicsScene::PushEvent(EventKind kind, const Pair& p) {
  const uint8_t bit = kCallbackOf[static_cast<int>(kind)];
  if (!(Listens(p.slotA) & bit) && !(Listens(p.slotB) & bit)) return;
  ColliderRec& a = *colliders_[p.slotA];
  ColliderRec& b = *colliders_[p.slotB];
  Event& e = events_.emplace_back();
  e.kind = kind;
  e.serialA = a.serial;
  e.serialB = p.serialB;
  e.a = a.c;
  e.b = b.c;
  e.epochA = a.c->epoch_;
  e.epochB = b.c->epoch_;
  if (!p.trigger) e.contact = p.contact;
}

void PhysicsScene::RemovePair(size_t index) {
  auto relist = [&](int slot, uint32_t from, uint32_t to) {
    auto& list = colliders_[slot]->pairs;
    auto it = std::find(list.begin(), list.end(), from);
    assert(it != list.end());
    if (to != from) {
      *it = to;
    } else {
      *it = list.back();
      list.pop_back();
    }
  };
  const auto i = static_cast<uint32_t>(index);
  relist(pairs_[i].slotA, i, i);
  const auto last = static_cast<uint32_t>(pairs_.size() - 1);
  if (i != last) {
    pairs_[i] = pairs_[last];
    relist(pairs_[i].slotA, last, i);
  }
  pairs_.pop_back();
}

void PhysicsScene::DropContacts(ColliderRec& r) {
  for (size_t i = 0; i < pairs_.size();)
    if (pairs_[i].serialA == r.serial || pairs_[i].serialB == r.serial)
      RemovePair(i);
    else
      ++i;
}

// ------------------------------------------------------------------ delivery

void PhysicsScene::DeliverContacts() {
  if (events_.empty()) return;
  std::vector<Event> events;
  events.swap(events_);
  auto valid = [](const Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    return a && b && a->slot_ >= 0 && b->slot_ >= 0 && a->epoch_ == e.epochA &&
           b->epoch_ == e.epochB;
  };
  // The collider's object, then its body's object when that is another one. False when
  // a callback took either collider out of the world.
  bool stale = false;
  auto deliver = [&](const Event& e, Collider& self, auto&& f) {
    const Component::ContactCallback bit = kCallbackOf[static_cast<int>(e.kind)];
    const uint64_t before = removals_;
    GameObject& own = self.gameObject();
    Rigidbody* body = AttachedBody(self);
    stale |= SendTo(own, bit, removals_, f);
    if (removals_ != before && !valid(e)) return false;
    if (body && &body->gameObject() != &own) {
      stale |= SendTo(body->gameObject(), bit, removals_, f);
      if (removals_ != before && !valid(e)) return false;
    }
    return true;
  };
  auto collisionFor = [](const ContactInfo& p, Collider& other, bool otherIsB) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
    c.transform = &c.gameObject->transform();
    c.point = p.point;
    c.normal = otherIsB ? p.normal : -p.normal;
    c.relativeVelocity = otherIsB ? p.relativeVelocity : -p.relativeVelocity;
    c.impulse = p.impulse;
    return c;
  };
  for (const Event& e : events) {
    if (!valid(e)) continue;
    Collider& a = *e.a.get();
    Collider& b = *e.b.get();
    switch (e.kind) {
      case EventKind::TriggerEnter:
        if (deliver(e, a, [&](Component& c) { c.OnTriggerEnter(b); }))
          deliver(e, b, [&](Component& c) { c.OnTriggerEnter(a); });
        break;
      case EventKind::TriggerStay:
        if (deliver(e, a, [&](Component& c) { c.OnTriggerStay(b); }))
          deliver(e, b, [&](Component& c) { c.OnTriggerStay(a); });
        break;
      case EventKind::TriggerExit:
        if (deliver(e, a, [&](Component& c) { c.OnTriggerExit(b); }))
          deliver(e, b, [&](Component& c) { c.OnTriggerExit(a); });
        break;
      case EventKind::CollisionEnter: {
        Collision forA = collisionFor(e.contact, b, true), forB = collisionFor(e.contact, a, false);
        if (deliver(e, a, [&](Component& c) { c.OnCollisionEnter(forA); }))
          deliver(e, b, [&](Component& c) { c.OnCollisionEnter(forB); });
        break;
      }
      case EventKind::CollisionExit: {
        Collision forA = collisionFor(e.contact, b, true), forB = collisionFor(e.contact, a, false);
        if (deliver(e, a, [&](Component& c) { c.OnCollisionExit(forA); }))
          deliver(e, b, [&](Component& c) { c.OnCollisionExit(forB); });
        break;
      }
    }
  }
  // Components that turned out not to use a callback: the masks shrink from the next step.
  if (stale) ++listenGeneration_;
}

// ------------------------------------------------------------------ drawing

void PhysicsScene::DrawRopes() const {
  if (Graphics::headless()) return;  // the primitives would only be thrown away
  for (const auto& rp : ropes_)
    if (rp && rp->rope->drawLine && rp->rope->points_.size() >= 2)
      RenderPrimitives::Polyline(rp->rope->points_, rp->rope->color, rp->rope->width);
}

// Interpolated bodies are drawn between the poses of the last step's start and end, by
// the part of a step that game time has run past it, so their motion is smooth when
// frames and steps do not line up. Only the drawing sees it: the blended pose is put on
// the transform after LateUpdate and taken off again once the frame is drawn (or when
// the world next reads the transforms), so FixedUpdate, Update and LateUpdate read the
// physics pose. A transform moved by code since the step is drawn where code put it.
void PhysicsScene::ShowInterpolated() {
  if (interpolated_.empty() || Graphics::headless()) return;
  const float step = Time::fixedDeltaTime();
  const float alpha =
      step > 0 ? std::clamp(static_cast<float>((Time::time() - Time::fixedTime()) / step), 0.0f, 1.0f)
               : 1.0f;
  for (int slot : interpolated_) {
    BodyRec* b = bodies_[slot].get();
    if (!b || !b->stepped || b->obj == kNone || b->rb->IsDestroying()) continue;
    Transform& t = *b->transform;
    if (StampOf(t) != b->stamp || Near(b->from, b->to)) continue;
    bool childMoved = false;
    for (int cs : b->colliders) childMoved |= colliders_[cs]->stamp != StampOf(*colliders_[cs]->transform);
    if (childMoved) continue;
    b->saved = PoseOf(t);
    t.SetPositionAndRotation(glm::mix(b->from.position, b->to.position, alpha),
                             glm::slerp(b->from.rotation, b->to.rotation, alpha));
    b->shown = true;
    b->shownStamp = StampOf(t);
    anyShown_ = true;
  }
}

void PhysicsScene::RestoreShown() {
  if (!anyShown_) return;
  anyShown_ = false;
  for (int slot : interpolated_) {
    BodyRec* b = bodies_[slot].get();
    if (!b || !b->shown) continue;
    b->shown = false;
    Transform& t = *b->transform;
    if (StampOf(t) != b->shownStamp) continue;  // moved by code meanwhile: the next step sees it
    // Colliders below it that code left alone since keep counting as unmoved.
    std::vector<ColliderRec*> untouched;
    for (int cs : b->colliders)
      if (StampOf(*colliders_[cs]->transform) == b->shownStamp) untouched.push_back(colliders_[cs].get());
    t.SetPositionAndRotation(b->saved.position, b->saved.rotation);
    b->stamp = StampOf(t);
    for (ColliderRec* r : untouched) r->stamp = StampOf(*r->transform);
  }
}

// ------------------------------------------------------------------ queries

bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           int layerMask, RaycastHit& hit, bool sync, int triggers) {
  if (sync) Sync();
  const bool hitTriggers = triggers < 0 ? GetPhysicsSettings().queriesHitTriggers : triggers > 0;
  bullet::RayHit h;
  bool got = world_->Raycast(origin, direction, maxDistance,
                             [&](ObjectId obj, int child) {
                               const ColliderRec* r = RecFor(obj, child);
                               return r && ((layerMask >> (r->layer & 31)) & 1) &&
                                      (hitTriggers || !r->trigger);
                             },
                             h);
  if (!got) return false;
  const ColliderRec* r = RecFor(h.object, h.child);
  if (!r) return false;
  hit = RaycastHit{};
  hit.collider = r->c;
  hit.gameObject = &r->c->gameObject();
  hit.transform = &r->c->transform();
  hit.rigidbody = r->owner >= 0 ? bodies_[r->owner]->rb : nullptr;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  hit.textureCoord = h.uv;
  hit.triangleIndex = h.triangle;
  return true;
}

bullet::ObjectId PhysicsScene::Realize(Rigidbody& rb) {
  if (rb.slot_ < 0) return kNone;
  BodyRec& b = *bodies_[rb.slot_];
  if (b.obj == kNone || b.dirty || ownersDirty_) Sync();
  return rb.slot_ >= 0 ? bodies_[rb.slot_]->obj : kNone;
}

void PhysicsScene::MoveBody(Rigidbody& rb, const Vector3& position, const Quaternion& rotation) {
  ObjectId id = Realize(rb);
  Transform& t = rb.transform();
  t.SetPositionAndRotation(position, rotation);
  if (id == kNone || !rb.isKinematic) return;  // a dynamic body follows its transform
  world_->MoveKinematic(id, {position, rotation});
  BodyRec& b = *bodies_[rb.slot_];
  b.stamp = StampOf(t);
  b.moved = true;
}

Rigidbody* PhysicsScene::AttachedBody(const Collider& c) const {
  if (c.slot_ < 0) return nullptr;
  const ColliderRec& r = *colliders_[c.slot_];
  if (r.dirty || ownersDirty_) {  // not placed yet: look it up
    int owner = FindOwner(c.transform());
    return owner >= 0 ? bodies_[owner]->rb : nullptr;
  }
  return r.owner >= 0 && bodies_[r.owner] ? bodies_[r.owner]->rb : nullptr;
}

void PhysicsScene::ColliderBounds(const Collider& c, Vector3& center, Vector3& extents) const {
  center = c.transform().position();
  extents = Vector3(0);
  if (c.slot_ < 0) return;
  const ColliderRec& r = *colliders_[c.slot_];
  Vector3 half = r.shape.halfExtents;
  if (r.shape.kind == bullet::ShapeKind::Sphere) half = Vector3(r.shape.radius);
  if (r.shape.kind == bullet::ShapeKind::Capsule) {
    half = Vector3(r.shape.radius);
    half[r.shape.axis] = std::max(r.shape.radius, r.shape.height * 0.5f);
  }
  if (r.shape.kind == bullet::ShapeKind::Mesh && r.mesh) {
    Vector3 lo(1e30f), hi(-1e30f);
    for (const Vector3& v : r.mesh->vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    if (!r.mesh->vertices.empty()) {
      half = (hi - lo) * 0.5f;
      center = c.transform().TransformPoint(Vector3(0)) + c.transform().rotation() * ((hi + lo) * 0.5f);
    }
  } else {
    center = c.transform().position() + c.transform().rotation() * r.shape.center;
  }
  // The rotated box's world extents.
  glm::mat3 m = glm::mat3_cast(c.transform().rotation());
  for (int i = 0; i < 3; ++i)
    extents[i] = std::abs(m[0][i]) * half.x + std::abs(m[1][i]) * half.y + std::abs(m[2][i]) * half.z;
}

std::string PhysicsScene::Dump() const {
  std::ostringstream out;
  for (const auto& bp : bodies_) {
    if (!bp) continue;
    const BodyRec& b = *bp;
    bullet::Pose p = b.obj != kNone ? world_->GetPose(b.obj) : PoseOf(b.rb->transform());
    Vector3 v = b.obj != kNone ? world_->linearVelocity(b.obj) : Vector3(0);
    out << fmt::format("body {} {} mass={} pos=({:.3f}, {:.3f}, {:.3f}) vel=({:.3f}, {:.3f}, {:.3f}){}\n",
                       b.rb->gameObject().path(), b.rb->isKinematic ? "kinematic" : "dynamic",
                       b.rb->mass, p.position.x, p.position.y, p.position.z, v.x, v.y, v.z,
                       b.obj != kNone && !world_->IsAwake(b.obj) ? " asleep" : "");
  }
  static const char* kKinds[] = {"box", "sphere", "capsule", "mesh"};
  for (const auto& cp : colliders_) {
    if (!cp) continue;
    const ColliderRec& r = *cp;
    out << fmt::format("collider {} {}{} layer={} body={}\n", r.c->gameObject().path(),
                       kKinds[static_cast<int>(r.shape.kind)], r.trigger ? " trigger" : "",
                       r.layer,
                       r.owner >= 0 ? bodies_[r.owner]->rb->gameObject().path() : "none");
  }
  std::vector<const Pair*> pairs;
  for (const Pair& p : pairs_) pairs.push_back(&p);
  std::sort(pairs.begin(), pairs.end(), [](const Pair* x, const Pair* y) {
    return std::tie(x->serialA, x->serialB) < std::tie(y->serialA, y->serialB);
  });
  for (const Pair* p : pairs)
    out << fmt::format("contact {} {} {}\n", p->trigger ? "trigger" : "collision",
                       colliders_[p->slotA]->c->gameObject().path(),
                       colliders_[p->slotB]->c->gameObject().path());
  return out.str();
}

}  // namespace ws
