// Bullet backend of the physics world: objects, shapes, stepping, contact pairs and
// ray casts. Ropes live in BulletRope.cpp and share the Impl declared in
// BulletWorldImpl.h.
#include "platform/physics/bullet/BulletWorld.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

#include "platform/physics/bullet/BulletWorldImpl.h"

namespace ws::bullet {

namespace {

// Gives BuildShapes the weight of each shape when it looks for the centre of mass. Raw descriptor
// sizes are used, without the minimums MakeShape applies, so a zero-size shape weighs nothing.
float Volume(const ShapeDesc& s) {
  switch (s.kind) {
    case ShapeKind::Box:
      return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    case ShapeKind::Sphere:
      return 4.18879f * s.radius * s.radius * s.radius;
    case ShapeKind::Capsule: {
      // The height includes both caps, so the cylinder is what remains between them. Radius 0.5
      // and height 2 leave 1 m of cylinder, about 0.524 + 0.785 = 1.309 in all; a height below the
      // diameter counts as a plain sphere.
      float cyl = std::max(0.0f, s.height - 2 * s.radius);
      return 4.18879f * s.radius * s.radius * s.radius + 3.14159f * s.radius * s.radius * cyl;
    }
    case ShapeKind::Mesh:
      return 0;
  }
  return 0;
}

// Builds one Bullet shape in its own frame; centre and rotation are left to the compound in
// BuildShapes. For a mesh, `meshArray` receives the index array the shape points into, and the
// caller must keep it as long as the shape.
std::unique_ptr<btCollisionShape> MakeShape(
    const ShapeDesc& s, std::unique_ptr<btTriangleIndexVertexArray>& meshArray) {
  switch (s.kind) {
    case ShapeKind::Box:
      // The lower limit keeps zero or negative sizes from reaching Bullet as flat or inverted
      // shapes.
      return std::make_unique<btBoxShape>(ToBt(glm::max(s.halfExtents, Vector3(1e-4f))));
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
    case ShapeKind::Capsule: {
      float r = std::max(s.radius, 1e-4f);
      // Bullet measures a capsule between its cap centres, not end to end: a total height of 2
      // with radius 0.5 is passed as 1. An axis other than 0 or 2 falls through to the y capsule.
      float h = std::max(0.0f, s.height - 2 * r);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
    case ShapeKind::Mesh: {
      // Less than one whole triangle, or no vertices, gives an empty shape, so the tree below is
      // not built over nothing.
      if (!s.mesh || s.mesh->indices.size() < 3 || s.mesh->vertices.empty())
        return std::make_unique<btEmptyShape>();
      const MeshData& m = *s.mesh;
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(m.indices.size() / 3);
      // Bullet reads indices and vertices straight from the MeshData vectors, without a copy. The
      // data must stay alive and unresized while the shape exists; the ShapeDesc kept in the
      // object holds that reference.
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
      part.m_triangleIndexStride = 3 * sizeof(uint32_t);
      part.m_numVertices = static_cast<int>(m.vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
      part.m_vertexStride = sizeof(Vector3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      meshArray = std::make_unique<btTriangleIndexVertexArray>();
      meshArray->addIndexedMesh(part, PHY_INTEGER);
      // The constructor builds its bounding-volume tree from the array at once, so the array has
      // to be filled before this line.
      return std::make_unique<btBvhTriangleMeshShape>(meshArray.get(), true);
    }
  }
  return std::make_unique<btEmptyShape>();
}

// True if `p` (in the shape's own frame) lies inside the primitive.
bool Contains(const ShapeDesc& s, const btVector3& p) {
  switch (s.kind) {
    // The test runs on the descriptor's own sizes and includes the boundary, so a point exactly on
    // a face counts as inside.
    case ShapeKind::Box:
      return std::abs(p.x()) <= s.halfExtents.x && std::abs(p.y()) <= s.halfExtents.y &&
             std::abs(p.z()) <= s.halfExtents.z;
    case ShapeKind::Sphere:
      return p.length2() <= s.radius * s.radius;
    case ShapeKind::Capsule: {
      float half = std::max(0.0f, s.height * 0.5f - s.radius);
      btVector3 q = p;
      // Takes away the part of the point that lies along the core segment, leaving its offset from
      // the nearest core point. With height 2, radius 0.5 and axis y, the core spans -0.5 to 0.5:
      // y = 0.9 leaves 0.4, inside; y = 1.2 leaves 0.7, outside.
      q[s.axis] = q[s.axis] - std::clamp(static_cast<float>(q[s.axis]), -half, half);
      return q.length2() <= s.radius * s.radius;
    }
    case ShapeKind::Mesh:
      return false;
  }
  return false;
}

}  // namespace

std::shared_ptr<MeshData> MeshData::Build(std::vector<Vector3> vertices,
                                          const std::vector<Vector3>& normals,
                                          std::vector<Vector2> uv, std::vector<uint32_t> indices) {
  auto m = std::make_shared<MeshData>();
  // Drops a trailing partial triangle, so the loop can read three indices at a time: 8 indices
  // become 6.
  indices.resize(indices.size() / 3 * 3);
  const size_t n = vertices.size();
  for (size_t t = 0; t < indices.size(); t += 3) {
    uint32_t* tri = &indices[t];
    // A triangle with a bad index is collapsed rather than removed, so the triangles after it keep
    // their numbers and a hit's triangle index still matches the source order.
    if (tri[0] >= n || tri[1] >= n || tri[2] >= n) {
      tri[0] = tri[1] = tri[2] = 0;  // degenerate: never hit
      continue;
    }
    // Normals count only when there is one per vertex; otherwise the winding stays as given.
    if (normals.size() == n) {
      Vector3 geometric =
          glm::cross(vertices[tri[1]] - vertices[tri[0]], vertices[tri[2]] - vertices[tri[0]]);
      Vector3 shading = normals[tri[0]] + normals[tri[1]] + normals[tri[2]];
      // The cross product points to the front side. If it opposes the summed normals, swapping two
      // corners turns it round; UVs belong to vertices, so they follow their corners. Raycast
      // depends on this because it drops back faces.
      if (glm::dot(geometric, shading) < 0) std::swap(tri[1], tri[2]);
    }
  }
  // A UV list of the wrong length is discarded whole; ray hits on such a mesh then report the
  // default coordinates.
  if (uv.size() != n) uv.clear();
  m->vertices = std::move(vertices);
  m->uv = std::move(uv);
  m->indices = std::move(indices);
  return m;
}

// ------------------------------------------------------------------ filter

bool World::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                      btBroadphaseProxy* p1) const {
  // Installing this callback replaces Bullet's own group and mask test, so it is repeated here.
  // Both sides must accept each other. Placeholders enter with group and mask 0 and fail at this
  // point.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* c0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* c1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  const Obj* a = impl->Find(c0->getUserIndex());
  const Obj* b = impl->Find(c1->getUserIndex());
  // A Bullet object whose user index names no live slot pairs with nothing.
  if (!a || !b) return false;
  if (a->desc.owner != 0 && a->desc.owner == b->desc.owner) return false;
  // Triggers skip the motion rule below: a static trigger can pair with a static or kinematic
  // object, provided one of the two has a body.
  if (a->desc.trigger || b->desc.trigger) return a->desc.hasBody || b->desc.hasBody;
  return a->desc.motion == Motion::Dynamic || b->desc.motion == Motion::Dynamic;
}

// ------------------------------------------------------------------ impl

World::Impl::Impl() {
  // The world keeps raw pointers to the four parts made before it, so they have to exist first and
  // outlive it.
  config = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btSoftRigidDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                     solver.get(), config.get());
  filter.impl = this;
  world->getPairCache()->setOverlapFilterCallback(&filter);
  // Bounds are then refreshed for active objects alone, which saves work on resting ones but means
  // a static object moved by hand needs its own update, as in SetPose.
  world->setForceUpdateAllAabbs(false);
  world->getSolverInfo().m_numIterations = 10;
  SetGravity(btVector3(0, -9.81f, 0));
  btSoftBodyWorldInfo& info = world->getWorldInfo();
  info.m_broadphase = broadphase.get();
  info.m_dispatcher = dispatcher.get();
  info.m_sparsesdf.Initialize();
}

// Takes things down in order of dependence: vehicles and ropes while the bodies they hang on still
// exist, then each body out of the Bullet world before its memory goes.
World::Impl::~Impl() {
  for (auto& v : vehicles)
    if (v) DestroyVehicle(*v);
  vehicles.clear();
  for (auto& r : ropes)
    if (r) DestroyRope(*r);
  ropes.clear();
  for (auto& o : objects)
    if (o && o->body) world->removeRigidBody(o->body.get());
  objects.clear();
}

void World::Impl::SetGravity(const btVector3& g) {
  world->setGravity(g);
  // Soft bodies read gravity from this separate record, so both copies have to change together.
  world->getWorldInfo().m_gravity = g;
}

// Returns null for an id out of range and for a destroyed object, whose slot stays in the vector
// but is empty.
Obj* World::Impl::Find(int id) {
  if (id < 0 || id >= static_cast<int>(objects.size())) return nullptr;
  return objects[id].get();
}
const Obj* World::Impl::Find(int id) const { return const_cast<Impl*>(this)->Find(id); }
Obj& World::Impl::Get(ObjectId id) {
  Obj* o = Find(id);
  // With NDEBUG the check is gone, so a live id is a precondition of every method that goes
  // through Get.
  assert(o && "unknown physics object");
  return *o;
}
const Obj& World::Impl::Get(ObjectId id) const { return const_cast<Impl*>(this)->Get(id); }

// Derives the Bullet shapes, centre of mass and placeholder flag from o.desc and o.shapes. The old
// shapes are freed here, so a body that used them must be out of the world and get the new
// rootShape afterwards.
void World::Impl::BuildShapes(Obj& o) {
  // The compound points to the children and mesh shapes point to their arrays, so users are
  // released before what they use.
  o.compound.reset();
  o.children.clear();
  o.meshArrays.clear();
  o.rootShape = nullptr;

  // Dynamic bodies turn about the volume-weighted centre of their shapes.
  btVector3 com(0, 0, 0);
  if (o.desc.motion == Motion::Dynamic) {
    float total = 0;
    for (const ShapeDesc& s : o.shapes) {
      float v = Volume(s);
      com += ToBt(s.center) * v;
      total += v;
    }
    if (total > 0) com /= total;
    // Offsets under a micrometre are rounding noise; snapping them to exact zero keeps hasCom
    // false and lets a single shape avoid the compound.
    if (com.length2() < 1e-12f) com.setZero();
  }
  o.com.setIdentity();
  o.com.setOrigin(com);
  o.hasCom = !com.isZero();

  // Children and arrays stay in step with o.shapes, index for index. Contacts and ray hits rely on
  // it when they turn a Bullet child index into a ShapeDesc.
  for (const ShapeDesc& s : o.shapes) {
    std::unique_ptr<btTriangleIndexVertexArray> array;
    o.children.push_back(MakeShape(s, array));
    o.meshArrays.push_back(std::move(array));
    assert(!(s.kind == ShapeKind::Mesh && o.desc.motion == Motion::Dynamic) &&
           "mesh shapes need a static or kinematic object");
  }

  if (o.shapes.empty()) {
    // A body without colliders still moves; it just never touches anything.
    o.children.push_back(std::make_unique<btSphereShape>(0.01f));
    o.meshArrays.push_back(nullptr);
    o.rootShape = o.children.back().get();
    o.placeholder = true;
    return;
  }
  o.placeholder = false;
  const ShapeDesc& first = o.shapes.front();
  // A lone shape can serve as the root only if it sits exactly at the body's origin, because
  // without a compound there is nowhere to store an offset or rotation.
  bool direct = o.shapes.size() == 1 && !o.hasCom && first.center == Vector3(0) &&
                first.rotation == Quaternion(1, 0, 0, 0);
  if (direct) {
    o.rootShape = o.children.front().get();
    return;
  }
  // Above eight children the compound gets its own bounding-volume tree; with fewer, a plain loop
  // over them is enough.
  o.compound = std::make_unique<btCompoundShape>(o.shapes.size() > 8);
  for (size_t i = 0; i < o.shapes.size(); ++i) {
    // Bullet puts a body's origin at its centre of mass, so children shift back by it. Boxes of
    // volume 1 at x = 0 and 3 at x = 4 give a centre at x = 3 and local positions -3 and 1.
    btTransform local(ToBt(o.shapes[i].rotation), ToBt(o.shapes[i].center) - com);
    o.compound->addChildShape(local, o.children[i].get());
  }
  o.rootShape = o.compound.get();
}

// Converts an object pose to Bullet's centre-of-mass frame, and ObjectPose converts it back. With
// a centre at x = 3, an unrotated object at x = 10 has its body at 13. Poses that cross the World
// interface need this pair.
btTransform World::Impl::BodyTransform(const Obj& o, const Pose& pose) const {
  btTransform t(ToBt(pose.rotation), ToBt(pose.position));
  return o.hasCom ? t * o.com : t;
}

Pose World::Impl::ObjectPose(const Obj& o) const {
  btTransform t = o.body->getWorldTransform();
  if (o.hasCom) t = t * o.com.inverse();
  return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

float World::Impl::BulletDamping(float perSecond) const {
  // Engine drag slows by 1 / (1 + drag * dt) per step; Bullet damps by (1 - d)^dt.
  if (perSecond <= 0) return 0;
  float perStep = 1.0f / (1.0f + perSecond * stepDt);
  // Solves (1 - d)^dt = perStep for d. Drag 1 at dt 0.02 gives perStep 0.980, and 0.980^50 is
  // about 0.37, so d is about 0.63. The result depends on stepDt, which is why Step reapplies
  // damping when dt changes.
  return std::clamp(1.0f - std::pow(perStep, 1.0f / stepDt), 0.0f, 1.0f);
}

// Brings the body in line with o.desc. Shapes and the body's world transform must be set first,
// since inertia and the kinematic motion state are taken from them.
void World::Impl::ApplyBodySettings(Obj& o) {
  btRigidBody& b = *o.body;
  int flags = b.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (o.desc.trigger || o.placeholder) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  btVector3 inertia(0, 0, 0);
  switch (o.desc.motion) {
    case Motion::Static:
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      b.setMassProps(0, inertia);
      b.setMotionState(nullptr);
      break;
    case Motion::Kinematic:
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      b.setMassProps(0, inertia);
      if (!o.motionState) o.motionState = std::make_unique<btDefaultMotionState>();
      // setMotionState copies the motion state's transform into the body, so it must hold the
      // current one first, or the body would jump.
      o.motionState->m_graphicsWorldTrans = b.getWorldTransform();
      b.setMotionState(o.motionState.get());
      // Bullet skips sleeping bodies when it reads kinematic targets, so a kinematic object must
      // not fall asleep.
      b.forceActivationState(DISABLE_DEACTIVATION);
      break;
    case Motion::Dynamic: {
      // Bullet takes zero mass to mean immovable, so a dynamic body gets a small minimum.
      float mass = std::max(o.desc.mass, 1e-4f);
      // The placeholder sphere's true inertia would be tiny, 0.00004 for 1 kg at radius 0.01, and
      // small torques would spin it wildly. It gets about 0.167 instead.
      if (o.placeholder)
        inertia.setValue(mass / 6, mass / 6, mass / 6);
      else
        o.rootShape->calculateLocalInertia(mass, inertia);
      b.setMassProps(mass, inertia);
      b.setMotionState(nullptr);
      if (!o.desc.canSleep)
        b.forceActivationState(DISABLE_DEACTIVATION);
      else if (b.getActivationState() == DISABLE_DEACTIVATION)
        b.forceActivationState(ACTIVE_TAG);
      break;
    }
  }
  // Written after the switch because setMassProps changes the static flag itself: zero mass marks
  // a body static, which would leave a kinematic one flagged as both.
  b.setCollisionFlags(flags);
  b.updateInertiaTensor();
  b.setDamping(BulletDamping(o.desc.linearDamping), BulletDamping(o.desc.angularDamping));
  b.setLinearFactor(ToBt(o.desc.linearFactor));
  b.setAngularFactor(ToBt(o.desc.angularFactor));
  if (o.desc.useGravity) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(world->getGravity());
  } else {
    // The flag stops later changes of world gravity from reaching this body.
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  b.setFriction(0.6f);
  b.setRestitution(0);
}

void World::Impl::AddToWorld(Obj& o) {
  int group = o.placeholder ? 0 : o.desc.group;
  int mask = o.placeholder ? 0 : o.desc.mask;
  world->addRigidBody(o.body.get(), group, mask);
  // addRigidBody resets gravity for bodies that take the world's.
  if (!o.desc.useGravity) o.body->setGravity(btVector3(0, 0, 0));
}

// ------------------------------------------------------------------ World

World::World() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
World::~World() = default;

void World::SetGravity(const Vector3& g) { impl_->SetGravity(ToBt(g)); }
Vector3 World::gravity() const { return FromBt(impl_->world->getGravity()); }

ObjectId World::Create(const ObjectDesc& desc, const Pose& pose, std::vector<ShapeDesc> shapes) {
  Impl& w = *impl_;
  ObjectId id;
  // The most recently freed id is used again first, so an id kept after Destroy may later name a
  // different object.
  if (!w.freeIds.empty()) {
    id = w.freeIds.back();
    w.freeIds.pop_back();
  } else {
    id = static_cast<ObjectId>(w.objects.size());
    w.objects.emplace_back();
  }
  auto o = std::make_unique<Obj>();
  o->desc = desc;
  o->shapes = std::move(shapes);
  w.BuildShapes(*o);
  // Starts massless; ApplyBodySettings gives the body its real mass and motion type before it
  // enters the world.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, o->rootShape);
  o->body = std::make_unique<btRigidBody>(info);
  o->body->setUserIndex(id);
  btTransform t = w.BodyTransform(*o, pose);
  o->body->setWorldTransform(t);
  // Bullet derives kinematic velocity from the interpolation transform, so leaving it at the
  // origin would turn the first step into a huge move.
  o->body->setInterpolationWorldTransform(t);
  w.ApplyBodySettings(*o);
  // Listed before it enters: the broadphase pairs it with what it overlaps right away,
  // and the pair filter looks it up by id. Objects that never move later would not be
  // paired again.
  Obj& added = *o;
  w.objects[id] = std::move(o);
  w.AddToWorld(added);
  return id;
}

void World::Destroy(ObjectId id) {
  Impl& w = *impl_;
  Obj* o = w.Find(id);
  if (!o) return;
  for (auto& r : w.ropes)
    if (r) {
      if (r->load == id) w.AttachRopeLoad(*r, kNone, Vector3(0));
      // The anchor's world position is worked out while the object still exists, so the rope stays
      // fixed at that point in space.
      if (r->anchorObject == id) w.AttachRopeAnchor(*r, kNone, FromBt(w.RopeAnchorWorld(*r)));
    }
  w.DropVehiclesOf(id);
  w.world->removeRigidBody(o->body.get());
  w.objects[id].reset();
  w.freeIds.push_back(id);
}

void World::Rebuild(ObjectId id, const ObjectDesc& desc, std::vector<ShapeDesc> shapes) {
  Impl& w = *impl_;
  Obj& o = w.Get(id);
  // Read before BuildShapes changes the centre of mass, since the old offset is needed to get the
  // object's pose from the body.
  Pose pose = w.ObjectPose(o);
  btVector3 lv = o.body->getLinearVelocity(), av = o.body->getAngularVelocity();
  w.world->removeRigidBody(o.body.get());
  o.desc = desc;
  o.shapes = std::move(shapes);
  // Ropes refer to points in the body's frame, which moves with the centre of mass.
  std::vector<std::pair<RopeState*, Vector3>> loads, anchors;
  for (auto& r : w.ropes)
    if (r) {
      if (r->load == id) loads.push_back({r.get(), r->loadPoint});
      if (r->anchorObject == id) anchors.push_back({r.get(), r->anchorPoint});
    }
  w.BuildShapes(o);
  o.body->setCollisionShape(o.rootShape);
  btTransform t = w.BodyTransform(o, pose);
  o.body->setWorldTransform(t);
  o.body->setInterpolationWorldTransform(t);
  w.ApplyBodySettings(o);
  if (desc.motion == Motion::Dynamic) {
    o.body->setLinearVelocity(lv);
    o.body->setAngularVelocity(av);
  } else {
    o.body->setLinearVelocity(btVector3(0, 0, 0));
    o.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  w.AddToWorld(o);
  o.body->activate(true);
  // Attached again after the new centre of mass is known; the saved points are in the object's
  // frame and stay valid.
  for (auto& [r, p] : loads) w.AttachRopeLoad(*r, id, p);
  for (auto& [r, p] : anchors) w.AttachRopeAnchor(*r, id, p);
}

void World::SetDesc(ObjectId id, const ObjectDesc& desc) {
  Impl& w = *impl_;
  Obj& o = w.Get(id);
  if (o.desc == desc) return;
  // Bullet sorts bodies into static and non-static when they are added, so a new motion type needs
  // the full removal and re-entry that Rebuild does.
  bool structural = desc.motion != o.desc.motion;
  if (structural) {
    Rebuild(id, desc, o.shapes);
    return;
  }
  // The pair filter runs when a pair forms, not on each step. Removing and adding the body drops
  // its old pairs and asks the filter again with the new settings.
  bool filtering = desc.group != o.desc.group || desc.mask != o.desc.mask ||
                   desc.owner != o.desc.owner || desc.trigger != o.desc.trigger ||
                   desc.hasBody != o.desc.hasBody;
  if (filtering) w.world->removeRigidBody(o.body.get());
  o.desc = desc;
  w.ApplyBodySettings(o);
  if (filtering) w.AddToWorld(o);
  o.body->activate(true);
}

const ObjectDesc& World::desc(ObjectId id) const { return impl_->Get(id).desc; }
const std::vector<ShapeDesc>& World::shapes(ObjectId id) const { return impl_->Get(id).shapes; }
bool World::IsValid(ObjectId id) const { return impl_->Find(id) != nullptr; }
int World::objectCount() const {
  // Destroyed objects leave their slots behind: 5 slots with 2 free ids make 3 objects.
  return static_cast<int>(impl_->objects.size() - impl_->freeIds.size());
}

Pose World::GetPose(ObjectId id) const {
  const Obj& o = impl_->Get(id);
  return impl_->ObjectPose(o);
}

void World::SetPose(ObjectId id, const Pose& pose) {
  Impl& w = *impl_;
  Obj& o = w.Get(id);
  btTransform t = w.BodyTransform(o, pose);
  o.body->setWorldTransform(t);
  o.body->setInterpolationWorldTransform(t);
  // The motion state gets the same target; otherwise the next step would read the old one and
  // carry a kinematic object back.
  if (o.motionState) o.motionState->m_graphicsWorldTrans = t;
  switch (o.desc.motion) {
    case Motion::Dynamic:
      o.body->activate(true);
      break;
    case Motion::Kinematic:
      o.body->setLinearVelocity(btVector3(0, 0, 0));
      o.body->setAngularVelocity(btVector3(0, 0, 0));
      break;
    case Motion::Static:
      // Static objects are not active, so the step would not refresh their bounds, and the
      // broadphase would still see the old place.
      w.world->updateSingleAabb(o.body.get());
      break;
  }
}

void World::MoveKinematic(ObjectId id, const Pose& pose) {
  Obj& o = impl_->Get(id);
  if (!o.motionState) return SetPose(id, pose);
  // Sets the target alone and leaves the body where it is. During the step Bullet reads it and
  // derives the velocity from the distance covered: 0.1 m in a 0.02 s step is 5 m/s.
  o.motionState->m_graphicsWorldTrans = impl_->BodyTransform(o, pose);
}

Vector3 World::linearVelocity(ObjectId id) const {
  return FromBt(impl_->Get(id).body->getLinearVelocity());
}
Vector3 World::angularVelocity(ObjectId id) const {
  return FromBt(impl_->Get(id).body->getAngularVelocity());
}
void World::SetLinearVelocity(ObjectId id, const Vector3& v) {
  btRigidBody& b = *impl_->Get(id).body;
  b.setLinearVelocity(ToBt(v));
  if (!b.isStaticOrKinematicObject()) b.activate(true);
}
void World::SetAngularVelocity(ObjectId id, const Vector3& av) {
  btRigidBody& b = *impl_->Get(id).body;
  b.setAngularVelocity(ToBt(av));
  if (!b.isStaticOrKinematicObject()) b.activate(true);
}

void World::AddForce(ObjectId id, const Vector3& force, bool impulse) {
  btRigidBody& b = *impl_->Get(id).body;
  if (b.isStaticOrKinematicObject()) return;
  if (impulse)
    b.applyCentralImpulse(ToBt(force));
  else
    b.applyCentralForce(ToBt(force));
  b.activate(true);
}

void World::AddForceAtPoint(ObjectId id, const Vector3& force, const Vector3& worldPoint,
                            bool impulse) {
  btRigidBody& b = *impl_->Get(id).body;
  if (b.isStaticOrKinematicObject()) return;
  // Bullet expects the lever arm from the centre of mass, in world axes, not a world point.
  btVector3 rel = ToBt(worldPoint) - b.getCenterOfMassPosition();
  if (impulse)
    b.applyImpulse(ToBt(force), rel);
  else
    b.applyForce(ToBt(force), rel);
  b.activate(true);
}

void World::AddTorque(ObjectId id, const Vector3& torque, bool impulse) {
  btRigidBody& b = *impl_->Get(id).body;
  if (b.isStaticOrKinematicObject()) return;
  if (impulse)
    b.applyTorqueImpulse(ToBt(torque));
  else
    b.applyTorque(ToBt(torque));
  b.activate(true);
}

bool World::IsAwake(ObjectId id) const { return impl_->Get(id).body->isActive(); }

void World::CollectAwakeDynamic(std::vector<ObjectId>& out) const {
  // Bullet's own list of movable bodies, rather than a lookup per object.
  const auto& bodies = impl_->world->getNonStaticRigidBodies();
  for (int i = 0; i < bodies.size(); ++i) {
    const btRigidBody* b = bodies[i];
    // Bullet's list also holds kinematic bodies, which never sleep here, so they are filtered out.
    if (!b->isStaticOrKinematicObject() && b->isActive()) out.push_back(b->getUserIndex());
  }
}

void World::WakeUp(ObjectId id) { impl_->Get(id).body->activate(true); }
void World::Sleep(ObjectId id) {
  btRigidBody& b = *impl_->Get(id).body;
  if (b.isStaticOrKinematicObject()) return;
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  // The ordinary setter has no effect on a body with canSleep false: it loses its velocity but
  // stays awake.
  b.setActivationState(ISLAND_SLEEPING);
}

void World::Step(float dt) {
  Impl& w = *impl_;
  if (dt <= 0) return;
  // Damping was converted for the previous step length; a change above a microsecond calls for a
  // new conversion on all objects, with stepDt stored first because BulletDamping reads it.
  if (std::abs(dt - w.stepDt) > 1e-6f) {
    w.stepDt = dt;
    for (auto& o : w.objects)
      if (o)
        o->body->setDamping(w.BulletDamping(o->desc.linearDamping),
                            w.BulletDamping(o->desc.angularDamping));
  }
  w.PrepareRopes(dt);
  w.PrepareVehicles();
  auto t0 = std::chrono::steady_clock::now();
  // Zero substeps makes Bullet take one step of exactly dt instead of splitting it into fixed
  // ones.
  w.world->stepSimulation(dt, 0);
  lastStepSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  w.PrepareRopes(dt);  // pin the drawn chains to where their ends are now
}

void World::CollectContacts(std::vector<Contact>& out, float touchDistance) const {
  const Impl& w = *impl_;
  btDispatcher& d = *w.world->getDispatcher();
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* b0 = m->getBody0();
    const btCollisionObject* b1 = m->getBody1();
    // Nothing can change between two objects that are each static or asleep.
    if ((b0->isStaticObject() || !b0->isActive()) && (b1->isStaticObject() || !b1->isActive()))
      continue;
    const Obj* a = w.Find(b0->getUserIndex());
    const Obj* b = w.Find(b1->getUserIndex());
    if (!a || !b) continue;
    const bool ca = a->compound != nullptr, cb = b->compound != nullptr;
    int lastA = -1, lastB = -1;
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      // Manifolds also keep points that are close but still apart, with a positive distance;
      // negative means overlap.
      if (pt.getDistance() > touchDistance) continue;
      // The Bullet index names a child only for a compound of several shapes. For a lone shape it
      // can mean something else, such as a mesh triangle, so child 0 is used.
      int childA = ca && a->shapes.size() > 1 ? pt.m_index0 : 0;
      int childB = cb && b->shapes.size() > 1 ? pt.m_index1 : 0;
      if (childA < 0 || childA >= static_cast<int>(a->shapes.size())) childA = 0;
      if (childB < 0 || childB >= static_cast<int>(b->shapes.size())) childB = 0;
      // Skips repeats that follow one another, not all duplicates: child pairs (0,0), (0,0),
      // (0,1), (0,0) give three contacts.
      if (childA == lastA && childB == lastB) continue;
      lastA = childA;
      lastB = childB;
      out.push_back({m->getBody0()->getUserIndex(), m->getBody1()->getUserIndex(), childA, childB,
                     FromBt(pt.getPositionWorldOnB()), FromBt(pt.m_normalWorldOnB),
                     pt.getAppliedImpulse()});
    }
  }
}

// ------------------------------------------------------------------ ray casts

namespace {

struct NearestRay : btCollisionWorld::RayResultCallback {
  const World::Impl& w;
  btVector3 from, to;
  // Held by reference, so the caller's function must outlive the cast.
  const std::function<bool(ObjectId, int)>& accept;
  RayHit hit;

  // The ray Bullet casts runs from `f` (a little behind the caller's origin `o`) to `t`;
  // hits before `minFraction` lie behind the caller's origin and are not reported.
  btVector3 origin;
  btScalar minFraction;

  NearestRay(const World::Impl& world, const btVector3& f, const btVector3& t,
             const std::function<bool(ObjectId, int)>& a, const btVector3& o, btScalar minF)
      : w(world), from(f), to(t), accept(a), origin(o), minFraction(minF) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  // Replaces Bullet's group and mask test, so layers are left to `accept`. Leaving out
  // placeholders also ensures that addSingleResult finds at least one shape.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const Obj* o = w.Find(co->getUserIndex());
    return o && !o->placeholder;
  }

  // Bullet cuts the ray at the returned fraction. Returning the current closest value rejects a
  // hit and lets the search go on behind it; a smaller value accepts it.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int id = r.m_collisionObject->getUserIndex();
    const Obj& o = w.Get(id);
    int child = 0, triangle = -1;
    // Bullet uses one field for two meanings: the child index for a compound of primitives, the
    // triangle index for a lone mesh.
    const int info = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (o.compound && o.shapes.size() > 1)
      child = std::clamp(info, 0, static_cast<int>(o.shapes.size()) - 1);
    else if (o.shapes.front().kind == ShapeKind::Mesh)
      triangle = info;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    if (r.m_hitFraction < minFraction) return m_closestHitFraction;  // behind the origin
    // Asked after the cheaper distance tests, and possibly for several objects per cast, since a
    // nearer hit may still replace an accepted one.
    if (!accept(id, child)) return m_closestHitFraction;
    const ShapeDesc& s = o.shapes[child];
    btTransform shapeWorld = r.m_collisionObject->getWorldTransform();
    if (o.compound) shapeWorld = shapeWorld * o.compound->getChildTransform(child);
    if (s.kind != ShapeKind::Mesh && Contains(s, shapeWorld.invXform(origin)))
      return m_closestHitFraction;  // a ray starting inside passes through

    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
    btVector3 point = from.lerp(to, r.m_hitFraction);
    // Starts afresh so that no triangle or UV from a farther hit remains.
    hit = RayHit{};
    hit.object = id;
    hit.child = child;
    hit.triangle = triangle;
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.safeNormalize());
    if (triangle >= 0 && s.mesh && !s.mesh->uv.empty()) {
      const MeshData& m = *s.mesh;
      const size_t t = static_cast<size_t>(triangle) * 3;
      if (t + 2 < m.indices.size()) {
        // Mesh vertices are in the shape's frame, so the hit point is brought there before its
        // position within the triangle is worked out.
        Vector3 p = FromBt(shapeWorld.invXform(point));
        const Vector3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
                      c = m.vertices[m.indices[t + 2]];
        Vector3 e1 = b - a, e2 = c - a, ep = p - a;
        float d11 = glm::dot(e1, e1), d12 = glm::dot(e1, e2), d22 = glm::dot(e2, e2);
        float dp1 = glm::dot(ep, e1), dp2 = glm::dot(ep, e2);
        float den = d11 * d22 - d12 * d12;
        if (den != 0) {
          // v weighs corner b, u corner c, and the rest goes to a. For a = (0,0), b = (1,0), c =
          // (0,1) and p = (0.25, 0.5), v is 0.25, u is 0.5 and a gets 0.25. A triangle without
          // area has den 0 and keeps the default UV.
          float v = (d22 * dp1 - d12 * dp2) / den;
          float u = (d11 * dp2 - d12 * dp1) / den;
          hit.uv = m.uv[m.indices[t]] * (1 - u - v) + m.uv[m.indices[t + 1]] * v +
                   m.uv[m.indices[t + 2]] * u;
        }
      }
    }
    return m_closestHitFraction;
  }
};

}  // namespace

bool World::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                    const std::function<bool(ObjectId, int)>& accept, RayHit& hit) const {
  float len = glm::length(direction);
  // Written as negated comparisons so that NaN is rejected along with zero and negative values.
  if (!(len > 0) || !(maxDistance > 0)) return false;
  // Bullet works in floats: an endless ray is cut at a distance no level reaches.
  float dist = std::min(maxDistance, 1e5f);
  // Bullet's convex ray test misses a surface when the ray starts within about a
  // centimetre of it (a particle's short step that begins just above a floor passes
  // through), so the ray starts kRayBackOff behind the origin; hits behind the origin,
  // or on it (within kOnOrigin), are dropped (a probe that starts on a surface does not
  // hit it).
  constexpr float kRayBackOff = 0.05f, kOnOrigin = 1e-6f;
  const Vector3 dir = direction / len;
  btVector3 from = ToBt(origin - dir * kRayBackOff), to = ToBt(origin + dir * dist);
  // Fractions refer to the lengthened ray. With dist 10 the total is 10.05, and a wall 2 m ahead
  // is hit at 2.05 / 10.05; multiplying back and taking off 0.05 gives 2 again.
  const float total = dist + kRayBackOff;
  NearestRay cb(*impl_, from, to, accept, ToBt(origin), (kRayBackOff + kOnOrigin) / total);
  impl_->world->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  // Written on success alone; a miss leaves the caller's hit untouched.
  hit = cb.hit;
  hit.distance = std::max(0.0f, cb.m_closestHitFraction * total - kRayBackOff);
  return true;
}

}  // namespace ws::bullet
