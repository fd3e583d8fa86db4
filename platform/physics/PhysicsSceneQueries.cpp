// Queries: ray casts, realising and moving bodies from code, attached bodies, collider
// bounds and the text dump.
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSceneRecords.h"

namespace ws {

using namespace physics_scene;

// ------------------------------------------------------------------ queries

bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           int layerMask, RaycastHit& hit, bool sync, int triggers) {
  // Sync brings in pending changes and takes off any blended poses first; without it the ray meets
  // the world as last synced.
  if (sync) Sync();
  // A negative `triggers` defers to the project setting, 0 passes through triggers and a positive
  // value hits them.
  const bool hitTriggers = triggers < 0 ? GetPhysicsSettings().queriesHitTriggers : triggers > 0;
  bullet::RayHit h;
  bool got = world_->Raycast(
      origin, direction, maxDistance,
      [&](ObjectId obj, int child) {
        // An object without a collider record is passed through. Masking the layer with 31 keeps
        // the shift in range: layer 8 with a mask of 256 gives 256 >> 8 = 1, so it can be hit.
        const ColliderRec* r = RecFor(obj, child);
        return r && ((layerMask >> (r->layer & 31)) & 1) && (hitTriggers || !r->trigger);
      },
      h);
  if (!got) return false;
  const ColliderRec* r = RecFor(h.object, h.child);
  if (!r) return false;
  // Written only once a record is found, so a miss leaves the caller's `hit` as it was.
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

// Gives the body's world object, running a full Sync only when the body has none yet, awaits a
// rebuild, or collider owners are out of date.
bullet::ObjectId PhysicsScene::Realize(Rigidbody& rb) {
  if (rb.slot_ < 0) return kNone;
  BodyRec& b = *bodies_[rb.slot_];
  if (b.obj == kNone || b.dirty || ownersDirty_) Sync();
  // Sync removes bodies that are being destroyed, so the slot and record are looked up afresh
  // instead of through `b`.
  return rb.slot_ >= 0 ? bodies_[rb.slot_]->obj : kNone;
}

void PhysicsScene::MoveBody(Rigidbody& rb, const Vector3& position, const Quaternion& rotation) {
  // Must come before the transform is written: a Sync run from here would otherwise take the new
  // pose as a teleport.
  ObjectId id = Realize(rb);
  Transform& t = rb.transform();
  t.SetPositionAndRotation(position, rotation);
  // The stamp is left alone here, so the next Sync sees the difference and sets the body's pose
  // from the transform.
  if (id == kNone || !rb.isKinematic) return;  // a dynamic body follows its transform
  world_->MoveKinematic(id, {position, rotation});
  BodyRec& b = *bodies_[rb.slot_];
  // Taking the new stamp keeps the next Sync from setting the pose again as a teleport over the
  // kinematic move.
  b.stamp = StampOf(t);
  b.moved = true;
}

// The recorded owner counts only while neither the collider nor the ownership is pending;
// otherwise the parents are searched, without changing any record.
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
  // A collider without a slot gets zero extents around its transform's position.
  if (c.slot_ < 0) return;
  const ColliderRec& r = *colliders_[c.slot_];
  Vector3 half = r.shape.halfExtents;
  if (r.shape.kind == bullet::ShapeKind::Sphere) half = Vector3(r.shape.radius);
  if (r.shape.kind == bullet::ShapeKind::Capsule) {
    half = Vector3(r.shape.radius);
    // The height includes the caps: radius 0.5 and height 2 give 1 along the axis and 0.5 across.
    // A height below twice the radius gives a sphere.
    half[r.shape.axis] = std::max(r.shape.radius, r.shape.height * 0.5f);
  }
  if (r.shape.kind == bullet::ShapeKind::Mesh && r.mesh) {
    Vector3 lo(1e30f), hi(-1e30f);
    // These vertices had the mesh scale applied when RefreshCollider built them, so only rotation
    // and position are added here.
    for (const Vector3& v : r.mesh->vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    if (!r.mesh->vertices.empty()) {
      half = (hi - lo) * 0.5f;
      center =
          c.transform().TransformPoint(Vector3(0)) + c.transform().rotation() * ((hi + lo) * 0.5f);
    }
  } else {
    center = c.transform().position() + c.transform().rotation() * r.shape.center;
  }
  // The rotated box's world extents.
  glm::mat3 m = glm::mat3_cast(c.transform().rotation());
  // Each world axis sums what the three rotated half-sides reach along it. Half extents (2, 1, 1)
  // turned 90 degrees about z give (1, 2, 1).
  for (int i = 0; i < 3; ++i)
    extents[i] =
        std::abs(m[0][i]) * half.x + std::abs(m[1][i]) * half.y + std::abs(m[2][i]) * half.z;
}

// Does not Sync, so it shows the world as it stands; a body without an object yet is listed with
// its transform's pose and zero velocity.
std::string PhysicsScene::Dump() const {
  std::ostringstream out;
  for (const auto& bp : bodies_) {
    if (!bp) continue;
    const BodyRec& b = *bp;
    bullet::Pose p = b.obj != kNone ? world_->GetPose(b.obj) : PoseOf(b.rb->transform());
    Vector3 v = b.obj != kNone ? world_->linearVelocity(b.obj) : Vector3(0);
    out << fmt::format(
        "body {} {} mass={} pos=({:.3f}, {:.3f}, {:.3f}) vel=({:.3f}, {:.3f}, {:.3f}){}\n",
        b.rb->gameObject().path(), b.rb->isKinematic ? "kinematic" : "dynamic", b.rb->mass,
        p.position.x, p.position.y, p.position.z, v.x, v.y, v.z,
        b.obj != kNone && !world_->IsAwake(b.obj) ? " asleep" : "");
  }
  // Indexed by the shape kind's value, so the order must match bullet::ShapeKind.
  static const char* kKinds[] = {"box", "sphere", "capsule", "mesh"};
  for (const auto& cp : colliders_) {
    if (!cp) continue;
    const ColliderRec& r = *cp;
    out << fmt::format("collider {} {}{} layer={} body={}\n", r.c->gameObject().path(),
                       kKinds[static_cast<int>(r.shape.kind)], r.trigger ? " trigger" : "", r.layer,
                       r.owner >= 0 ? bodies_[r.owner]->rb->gameObject().path() : "none");
  }
  // Sorted by serial through pointers, so the text does not depend on the order of the pair table.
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
