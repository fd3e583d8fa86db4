// Ray-cast vehicles: Bullet's btRaycastVehicle on a chassis of the world, with a ray
// caster of our own so that wheels stand only on solid objects of other owners and
// respect the chassis's layer mask.
#include <cmath>

#include "platform/physics/bullet/BulletWorldImpl.h"

namespace ws::bullet {

// Casts a wheel's ray against what the chassis may touch: solid objects (triggers and
// placeholders have no contact response), not the chassis, not its owner's objects.
class VehicleRays final : public btVehicleRaycaster {
 public:
  // Keeps the chassis's id instead of a pointer, so castRay looks the object up afresh and reports
  // no ground once it is gone.
  VehicleRays(const World::Impl& world, ObjectId chassis) : world_(world), chassis_(chassis) {}

  // Bullet takes a non-null return as ground under the wheel; null leaves the wheel in the air.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    const Obj* self = world_.Find(chassis_);
    if (!self) return nullptr;
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      const World::Impl* world = nullptr;
      const Obj* self = nullptr;
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The base check compares groups and masks both ways, so it has to pass before the extra
        // rules below apply.
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self->body.get() || !o->hasContactResponse()) return false;
        const Obj* other = world->Find(o->getUserIndex());
        // Owner 0 means no owner: two objects of owner 7 ignore each other, but two with owner 0
        // do not. A collision object that the world cannot find by its user index is no ground
        // either.
        return other && !(self->desc.owner != 0 && other->desc.owner == self->desc.owner);
      }
    } cb(from, to);
    cb.world = &world_;
    cb.self = self;
    // The ray borrows the chassis's own group and mask, so wheels stand on the layers the body
    // itself collides with.
    cb.m_collisionFilterGroup = self->desc.group;
    cb.m_collisionFilterMask = self->desc.mask;
    world_.world->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    // Bullet turns this fraction back into spring length. With a rest length of 0.3 and a radius
    // of 0.4 the ray is 0.7 long; a hit at 0.9 lies 0.63 down, which leaves 0.23 of spring after
    // taking off the radius.
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

 private:
  const World::Impl& world_;
  ObjectId chassis_;
};

VehicleState::~VehicleState() = default;

namespace {

btRaycastVehicle::btVehicleTuning Tuning(const VehicleDesc& d) {
  btRaycastVehicle::btVehicleTuning t;
  t.m_suspensionStiffness = d.stiffness;
  t.m_suspensionCompression = d.compression;
  t.m_suspensionDamping = d.relaxation;
  // Bullet wants this one value in centimetres: 0.3 m becomes 30.
  t.m_maxSuspensionTravelCm = d.maxTravel * 100;
  t.m_frictionSlip = d.frictionSlip;
  t.m_maxSuspensionForce = d.maxSpringForce;
  return t;
}
}  // namespace

// The order matters: the world steps the vehicle until it is removed, and the vehicle holds a
// plain pointer to the ray caster, so the caster goes last.
void World::Impl::DestroyVehicle(VehicleState& v) {
  if (v.vehicle) world->removeVehicle(v.vehicle.get());
  v.vehicle.reset();
  v.rays.reset();
}

// A vehicle points straight at its chassis's rigid body, so this must run before that body is
// freed. Slots are emptied, not erased, which keeps the ids of other vehicles valid.
void World::Impl::DropVehiclesOf(ObjectId chassis) {
  for (auto& v : vehicles)
    if (v && v->chassis == chassis) {
      DestroyVehicle(*v);
      v.reset();
    }
}

// The chassis's body frame is its centre of mass, which moves when its colliders
// change: the wheels keep their places in the object's frame.
void World::Impl::PrepareVehicles() {
  for (auto& v : vehicles) {
    if (!v) continue;
    const Obj& o = Get(v->chassis);
    // Takes object-frame points into the body frame: with the centre of mass 0.5 up, a connection
    // at height 0.3 lands at -0.2.
    const btTransform toBody = o.hasCom ? o.com.inverse() : btTransform::getIdentity();
    for (int i = 0; i < v->vehicle->getNumWheels(); ++i) {
      btWheelInfo& w = v->vehicle->getWheelInfo(i);
      w.m_chassisConnectionPointCS = toBody * ToBt(v->wheels[i].connection);
      // The directions are turned as well, because the body frame may be rotated against the
      // object and not just shifted.
      w.m_wheelDirectionCS = toBody.getBasis() * btVector3(0, -1, 0);
      w.m_wheelAxleCS = toBody.getBasis() * btVector3(-1, 0, 0);
    }
  }
}

VehicleId World::CreateVehicle(ObjectId chassis, const VehicleDesc& desc,
                               const std::vector<WheelDesc>& wheels) {
  Impl& w = *impl_;
  Obj& o = w.Get(chassis);
  auto v = std::make_unique<VehicleState>();
  v->chassis = chassis;
  v->wheels = wheels;
  v->rays = std::make_unique<VehicleRays>(w, chassis);
  const btRaycastVehicle::btVehicleTuning tuning = Tuning(desc);
  v->vehicle = std::make_unique<btRaycastVehicle>(tuning, o.body.get(), v->rays.get());
  // Axis indices for right, up and forward: x, y and z, which makes +z the driving direction.
  v->vehicle->setCoordinateSystem(0, 1, 2);
  for (const WheelDesc& wd : wheels) {
    // The connection is still in the object's frame here; PrepareVehicles below converts it before
    // the first step.
    btWheelInfo& info =
        v->vehicle->addWheel(ToBt(wd.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                             wd.restLength, wd.radius, tuning, wd.steered);
    // Set on each wheel because Bullet's tuning struct has no field for it.
    info.m_rollInfluence = desc.rollInfluence;
  }
  // Wheel impulses do not wake a sleeping body, so the chassis is kept from falling asleep.
  o.body->setActivationState(DISABLE_DEACTIVATION);
  w.world->addVehicle(v->vehicle.get());
  // Takes the lowest empty slot, or a new one at the end: with 0 and 2 in use the id is 1.
  VehicleId id = 0;
  while (id < static_cast<VehicleId>(w.vehicles.size()) && w.vehicles[id]) ++id;
  if (id == static_cast<VehicleId>(w.vehicles.size())) w.vehicles.emplace_back();
  w.vehicles[id] = std::move(v);
  w.PrepareVehicles();
  return id;
}

void World::DestroyVehicle(VehicleId id) {
  if (!IsVehicle(id)) return;
  impl_->DestroyVehicle(*impl_->vehicles[id]);
  impl_->vehicles[id].reset();
}

bool World::IsVehicle(VehicleId id) const {
  return id >= 0 && id < static_cast<VehicleId>(impl_->vehicles.size()) && impl_->vehicles[id];
}

// Steering is in radians. Values stay on the wheel until the next call, and an unknown vehicle or
// wheel index is ignored.
void World::SetWheelControls(VehicleId id, int wheel, float engineForce, float brake,
                             float steering) {
  if (!IsVehicle(id)) return;
  btRaycastVehicle& v = *impl_->vehicles[id]->vehicle;
  if (wheel < 0 || wheel >= v.getNumWheels()) return;
  v.applyEngineForce(engineForce, wheel);
  v.setBrake(brake, wheel);
  v.setSteeringValue(steering, wheel);
}

// An unknown vehicle or wheel gives a default WheelState, so callers need no check of their own.
WheelState World::wheelState(VehicleId id, int wheel) const {
  WheelState s;
  if (!IsVehicle(id)) return s;
  const btRaycastVehicle& v = *impl_->vehicles[id]->vehicle;
  if (wheel < 0 || wheel >= v.getNumWheels()) return s;
  const btWheelInfo& w = v.getWheelInfo(wheel);
  s.spin = w.m_rotation;
  s.steering = w.m_steering;
  s.springLength = w.m_raycastInfo.m_suspensionLength;
  s.contact = w.m_raycastInfo.m_isInContact;
  return s;
}

float World::vehicleForwardSpeed(VehicleId id) const {
  if (!IsVehicle(id)) return 0;
  const Obj& o = impl_->Get(impl_->vehicles[id]->chassis);
  btTransform t = o.body->getWorldTransform();
  // Undoes the centre-of-mass frame so that forward is the object's +z even when the body frame is
  // rotated. Facing +z with velocity (0, 0, -3) gives -3.
  if (o.hasCom) t = t * o.com.inverse();
  const btVector3 forward = t.getBasis() * btVector3(0, 0, 1);
  return static_cast<float>(forward.dot(o.body->getLinearVelocity()));
}

}  // namespace ws::bullet
