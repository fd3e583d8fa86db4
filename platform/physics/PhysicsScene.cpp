// The physics scene: settings, lifetime, registration of bodies, colliders and ropes,
// and the step. Its other sections: PhysicsSceneSync.cpp (components into the world),
// PhysicsSceneContacts.cpp (pairs, events, delivery), PhysicsSceneInterpolation.cpp
// (what is shown between steps) and PhysicsSceneQueries.cpp (ray casts, bounds, dump).
#include "platform/physics/PhysicsScene.h"

#include "platform/physics/PhysicsSceneRecords.h"

namespace ws {

using namespace physics_scene;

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
  InstallHooks();
  // Engine::Reset clears every hook before it runs the reset hooks.
  Engine::AddResetHook([] { Get().Clear(); });
}

PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::InstallHooks() {
  Engine& e = Engine::Get();
  e.AddHook(FramePhase::FixedStep, [] { Get().Step(Time::fixedDeltaTime()); });
  e.AddHook(FramePhase::Contacts, [] { Get().DeliverContacts(); });
  // Shown from after LateUpdate until the frame is drawn, whatever order the hooks of
  // either phase were added in.
  e.AddHook(FramePhase::EndOfFrame, [] { Get().ShowInterpolated(); });
  e.AddHook(FramePhase::AfterRender, [] { Get().RestoreShown(); });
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

}  // namespace ws
