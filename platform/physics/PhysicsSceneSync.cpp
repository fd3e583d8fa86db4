// Sync: bodies and colliders enter or leave the world, owners are assigned, moved
// transforms and changed settings and shapes are applied (step 1 of PhysicsScene.h).
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSceneRecords.h"

namespace ws {

using namespace physics_scene;

// ------------------------------------------------------------------ sync

int PhysicsScene::FindOwner(const Transform& t) const {
  // The search starts at the transform itself and goes up, so the nearest body wins. Bodies
  // without a slot or being destroyed are passed over, and a body further up can then own the
  // collider.
  for (const Transform* p = &t; p; p = p->parent())
    for (const auto& comp : p->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
          rb && rb->slot_ >= 0 && !rb->IsDestroying())
        return rb->slot_;
  return -1;
}

// Solid primitive colliders become children of their body's compound shape. An owned trigger or
// mesh fails this test and gets an object of its own that follows the body.
bool PhysicsScene::IsMember(const ColliderRec& r) const {
  return r.owner >= 0 && !r.trigger && r.shape.kind != bullet::ShapeKind::Mesh;
}

bool PhysicsScene::IsDynamicSide(const ColliderRec& r) const {
  return r.owner >= 0 && bodies_[r.owner] && !bodies_[r.owner]->rb->isKinematic;
}

// Relies on the `child` indices being current, so RebuildBody numbers the members before it calls
// this.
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
    // The compound is one object, so it takes the layers and collide masks of its members
    // together: members on layers 0 and 3 give the group 1 | 8 = 9.
    d.group |= 1 << (r.layer & 31);
    d.mask |= s.collideMask[r.layer & 31];
  }
  // With no members, the layer of the body's own GameObject stands in, so the group is not left at
  // 0.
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
  // A frozen axis gets factor 0 and a free one 1, so freezing only Y gives (1, 0, 1).
  d.linearFactor = {k & FreezePositionX ? 0.f : 1.f, k & FreezePositionY ? 0.f : 1.f,
                    k & FreezePositionZ ? 0.f : 1.f};
  d.angularFactor = {k & FreezeRotationX ? 0.f : 1.f, k & FreezeRotationY ? 0.f : 1.f,
                     k & FreezeRotationZ ? 0.f : 1.f};
  return d;
}

// The world's pose comes first because it is the one followers must line up with; the transform
// serves only until the body has an object.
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
  // A member's shape is moved into the body's frame: a center of (0, 0.5, 0) on a collider 2 above
  // the body, unrotated, becomes (0, 2.5, 0). A follower's object already sits at the collider's
  // pose, so its shape stays local.
  if (inOwnerFrame) {
    s.center = r.rel.position + r.rel.rotation * s.center;
    s.rotation = r.rel.rotation;
  }
  return s;
}

// Moves a collider between bodies, or to static with -1. Both bodies are marked for rebuild, since
// the compound of each may change, and the collider is left dirty so that RefreshCollider works
// out its pose in the new frame.
void PhysicsScene::SetOwner(ColliderRec& r, int owner) {
  if (r.owner >= 0 && bodies_[r.owner]) {
    auto& list = bodies_[r.owner]->colliders;
    list.erase(std::remove(list.begin(), list.end(), r.c->slot_), list.end());
    MarkDirty(*bodies_[r.owner]);
  }
  // Joining or leaving a body makes a new stint in the world: no exits for the old one.
  DropContacts(r);
  // The object of its own, if it had one, was made for the old owner. PlaceOwn makes another if
  // the collider still needs one.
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
  // A settings size of 0 means there are no bytes to compare, so such a collider goes to
  // RefreshCollider each time and is told by its described shape.
  const Collider& c = *r.c;
  return !r.dirty && r.settingsSize && StampOf(*r.transform) == r.stamp &&
         c.isTrigger == r.trigger && c.gameObject().layer == r.layer &&
         SameWords(r.settings, r.settingsSeen.data(), r.settingsSize);
}

// Finds what differs from the record and takes the cheapest step that covers it: nothing, a new
// pose, a new object of its own, or a rebuild of the owning body, which is only marked here and
// done later in Sync.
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
      if (shape == r.shape) return;
    }
  }
  if (moved && !r.dirty) {
    // SetOwner marks the record dirty, so after a change of owner everything below is read and
    // built anew.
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
  // Must be worked out before the record is overwritten below, as it compares the old values with
  // the new.
  const bool structural =
      r.dirty || trigger != r.trigger || layer != r.layer || !(shape == r.shape);
  if (trigger != r.trigger && !r.dirty) DropContacts(r);  // a new stint
  // Building mesh data is costly, so it is done only when the shape differs or the record is
  // dirty. The scale is baked into a copy of the vertices, leaving the shared mesh untouched.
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
  // Measured between the two transforms, so a child carried along by its body keeps the same
  // relative pose and causes no rebuild.
  const bullet::Pose rel =
      r.owner >= 0 ? Relative(PoseOf(*bodies_[r.owner]->transform), world) : world;
  const bool relChanged = !Near(rel, r.rel);
  r.rel = rel;
  r.dirty = false;
  if (r.owner >= 0) {
    // A member's pose is part of the compound, so moving it within the body needs a rebuild. For a
    // follower the stored `rel` is enough, as Sync composes it with the body's pose.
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
  // The entry is cleared while the id is still known, so the old id no longer leads to this
  // collider.
  objUsers_[r.obj] = {};
  r.obj = kNone;
}

// Static colliders and followers of a body (triggers, meshes) have their own object.
void PhysicsScene::PlaceOwn(ColliderRec& r) {
  const PhysicsSettings& s = GetPhysicsSettings();
  bullet::ObjectDesc d;
  // For a static collider `rel` is already the world pose; for a follower it is composed with the
  // body's pose below.
  bullet::Pose pose = r.rel;
  if (r.owner >= 0) {
    const BodyRec& b = *bodies_[r.owner];
    // Followers are kinematic whatever their body is, because Sync places them and the simulation
    // must not push them.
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
    // The existing object keeps its id, and its pose is set separately because Rebuild is not
    // given one.
    world_->Rebuild(r.obj, d, std::move(shapes));
    world_->SetPose(r.obj, pose);
  }
  objUsers_[r.obj] = {-1, r.c->slot_};
}

// The shared flag lets Sync skip the rebuild pass altogether when no body was marked.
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
      // A collider that was a follower until now, such as a trigger just made solid, still has its
      // own object, which would otherwise stay in the world beside the compound.
      DestroyOwn(r);
      // Child indices count members only and `members` is filled in step, so members[child] gives
      // the collider slot. With a box, a trigger and a sphere, the sphere is child 1.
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
  // Settings and stamp are noted as applied, so the next Sync does not take them for changes made
  // by code.
  b.settings = {rb.mass,       rb.drag,        rb.angularDrag, rb.sleepThreshold,
                rb.useGravity, rb.isKinematic, rb.constraints};
  b.stamp = StampOf(rb.transform());
  live_[slot] = true;
  if (d.motion == bullet::Motion::Dynamic) liveDynamic_.push_back(slot);
  b.dirty = false;
  // Comes after the body's object exists, since followers are placed from its pose.
  for (int cs : b.colliders) {
    ColliderRec& r = *colliders_[cs];
    if (!IsMember(r)) PlaceOwn(r);
  }
}

void PhysicsScene::AssignOwners() {
  // SetOwner only marks colliders and bodies, so this must run before the collider and rebuild
  // passes of the same Sync.
  ownersDirty_ = false;
  for (auto& c : colliders_) {
    if (!c || c->c->IsDestroying()) continue;
    int owner = FindOwner(c->c->transform());
    if (owner != c->owner) SetOwner(*c, owner);
  }
}

// The order matters: bodies take their poses, owners are settled, colliders are read against those
// owners, marked bodies are rebuilt, and then followers and ropes are placed from the results.
void PhysicsScene::Sync() {
  RestoreShown();  // the world reads the transforms as physics and code left them
  // Bodies: those on their way out (Destroy asked, which marks the components too)
  // leave now; the others take their settings and transforms written by code (teleport).
  moving_.clear();
  // The list is made afresh from each body's current setting. A body that no longer interpolates
  // loses `stepped`, so old poses are not blended if it is switched on again.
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
    // The rebuild below applies settings and places followers, so there is nothing to do for such
    // a body here.
    if (b.obj == kNone || b.dirty) {
      b.moved = false;
      continue;
    }
    const Rigidbody& rb = *b.rb;
    const BodyRec::Settings settings{rb.mass,           rb.drag,       rb.angularDrag,
                                     rb.sleepThreshold, rb.useGravity, rb.isKinematic,
                                     rb.constraints};
    if (!(settings == b.settings)) {
      b.settings = settings;
      bullet::ObjectDesc d = BodyDesc(b);
      if (d.motion != b.desc.motion) MarkDirty(b);  // followers change with it
      world_->SetDesc(b.obj, d);
      b.desc = d;
    }
    const uint64_t stamp = StampOf(*b.transform);
    // A stamp other than the one last recorded means that code moved the transform, so the body is
    // put there.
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
    // Cleared once the colliders have been read, because RefreshCollider and Remove may still mark
    // bodies until then.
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
      // Members have no object of their own and move with the compound.
      if (r.obj == kNone) continue;
      // Fetched at the first follower only, so a body without followers costs no pose lookup.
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
    // Without a top anchor the rope hangs from its own transform.
    Transform& top = rope.topAnchor ? *rope.topAnchor.get() : rope.transform();
    const Vector3 anchorWorld = top.position();
    ObjectId anchorObj = kNone;
    Vector3 anchorPoint = anchorWorld;
    int anchorBody = FindOwner(top);
    // An anchor under a body is given in that body's frame, so it moves with it: world (0, 7, 0)
    // on an unrotated body at (0, 5, 0) becomes (0, 2, 0). Otherwise the world point is used with
    // no object.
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
      // A negative length asks for it to be measured from the scene. With the load 3 away and an
      // extension of 0.5 the base is 2.5, so the rope starts at its full 3. Without a load, its
      // end is taken 1 below the anchor.
      if (base < 0) {
        Vector3 end = load ? load->transform().TransformPoint(rope.loadAnchor)
                           : anchorWorld - Vector3(0, 1, 0);
        base = std::max(0.05f, glm::distance(anchorWorld, end) - rope.extension);
      }
      r.baseLength = base;
      // Written back so that later calls, which read `rope.length`, find the measured value
      // instead of the negative one.
      rope.length = base;
      r.id = world_->CreateRope(anchorObj, anchorPoint, loadObj, rope.loadAnchor,
                                base + rope.extension, std::max(1, rope.segments));
    } else {
      // Applied again on each Sync, since the anchor may have moved and either body may have
      // gained or lost its object.
      world_->SetRopeAnchor(r.id, anchorObj, anchorPoint);
      world_->SetRopeLoad(r.id, loadObj, rope.loadAnchor);
    }
    // Set every time so that changes to length or extension take effect; the floor of 0.05 keeps a
    // fully wound rope from reaching zero or negative length.
    world_->SetRopeLength(r.id, std::max(0.05f, rope.length + rope.extension));
  }
}

}  // namespace ws
