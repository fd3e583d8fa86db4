// Private to the Bullet backend (BulletWorld.cpp, BulletRope.cpp): the world's state in
// Bullet types. Never included by anything outside platform/physics/bullet/.
#pragma once

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/bullet/BulletWorld.h"

namespace ws::bullet {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// One collision object: a rigid body (mass 0 when static or kinematic) over one shape,
// direct or compound. The body pointer stays the same through rebuilds, so ropes keep
// their constraints.
struct Obj {
  ObjectDesc desc;
  std::vector<ShapeDesc> shapes;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btDefaultMotionState> motionState;  // kinematic: Bullet derives velocity
  std::unique_ptr<btCompoundShape> compound;          // when not a single centred shape
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshArrays;
  btCollisionShape* rootShape = nullptr;
  btTransform com = btTransform::getIdentity();  // object frame -> body frame
  bool hasCom = false;
  bool placeholder = false;  // no shapes: a tiny sphere that pairs with nothing
};

class RopeTension;
class VehicleRays;

struct VehicleState {
  ~VehicleState();  // in BulletVehicle.cpp, where VehicleRays is complete
  ObjectId chassis = kNone;
  std::vector<WheelDesc> wheels;  // connections in the chassis object's frame
  std::unique_ptr<VehicleRays> rays;
  std::unique_ptr<btRaycastVehicle> vehicle;
};

struct RopeState {
  ~RopeState();  // in BulletRope.cpp, where RopeTension is complete
  ObjectId anchorObject = kNone;
  Vector3 anchorPoint{0};  // in the anchor object's frame, or world
  ObjectId load = kNone;
  Vector3 loadPoint{0};  // in the load's frame
  float length = 1;
  int segments = 1;
  std::unique_ptr<RopeTension> tension;
  std::unique_ptr<btSoftBody> chain;
};

struct World::Impl {
  Impl();
  ~Impl();

  struct PairFilter : btOverlapFilterCallback {
    const Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btSoftRigidDynamicsWorld> world;
  PairFilter filter;
  std::vector<std::unique_ptr<Obj>> objects;
  std::vector<ObjectId> freeIds;
  std::vector<std::unique_ptr<RopeState>> ropes;
  std::vector<std::unique_ptr<VehicleState>> vehicles;  // null where destroyed
  float stepDt = 0.02f;                                 // the step length damping is converted for

  void SetGravity(const btVector3& g);
  Obj* Find(int id);
  const Obj* Find(int id) const;
  Obj& Get(ObjectId id);
  const Obj& Get(ObjectId id) const;
  void BuildShapes(Obj& o);
  void ApplyBodySettings(Obj& o);
  void AddToWorld(Obj& o);
  btTransform BodyTransform(const Obj& o, const Pose& pose) const;
  Pose ObjectPose(const Obj& o) const;
  float BulletDamping(float perSecond) const;

  // Ropes (BulletRope.cpp).
  void PrepareRopes(float dt);
  void DestroyRope(RopeState& r);
  void AttachRopeLoad(RopeState& r, ObjectId load, const Vector3& loadPoint);
  void AttachRopeAnchor(RopeState& r, ObjectId anchor, const Vector3& point);
  btVector3 RopeAnchorWorld(const RopeState& r) const;
  btVector3 RopeLoadWorld(const RopeState& r) const;

  // Vehicles (BulletVehicle.cpp).
  void PrepareVehicles();  // wheel connections follow the chassis's centre of mass
  void DestroyVehicle(VehicleState& v);
  void DropVehiclesOf(ObjectId chassis);
};

}  // namespace ws::bullet
