/*
 * Runs a car-like vehicle by keeping one ray-cast vehicle in the physics world for the Rigidbody
 * beside it. Start stores the hub positions, and FixedUpdate makes or renews the world's vehicle
 * through Connect and then hands it the controls. LateUpdate reads the wheel states back and poses
 * the wheel objects. The world pointer, vehicle id and chassis id together tell whether the link
 * still holds; disabling or destroying the component ends it. Without a Rigidbody the component
 * stays idle.
 */
#include "platform/physics/RaycastVehicle.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"

namespace ws {

namespace {
constexpr float kRadiansPerDegree = 3.14159265f / 180;
}

void RaycastVehicle::Start() {
  body_ = GetComponent<Rigidbody>();
  if (!body_) {
    Log::Error(gameObject().path() + " RaycastVehicle: needs a Rigidbody on its object");
    return;
  }
  // The threshold must stay 0: a chassis that fell asleep would stop answering the engine and the
  // springs.
  body_->sleepThreshold = 0;
  hubs_.clear();
  // An empty entry still gets a hub, so index i means the same wheel in hubs_, in wheels and in
  // the world's vehicle.
  for (const Ref<Transform>& w : wheels)
    hubs_.push_back(w ? transform().InverseTransformPoint(w->position()) : Vector3(0));
}

// The world's vehicle lives as long as the body's world object: made on first use and
// again after the body left the world and came back.
bool RaycastVehicle::Connect() {
  if (!body_ || !body_->isActiveAndEnabled()) return false;
  PhysicsScene& scene = PhysicsScene::Get();
  bullet::World& world = scene.world();
  const bullet::ObjectId chassis = scene.Realize(*body_);
  if (chassis == bullet::kNone) return false;
  // All three must match: the world may have been replaced, the body may have a new world object,
  // or the world may have dropped the vehicle.
  if (world_ == &world && chassis_ == chassis && world.IsVehicle(id_)) return true;
  if (world_ == &world) world.DestroyVehicle(id_);
  std::vector<bullet::WheelDesc> descs;
  for (size_t i = 0; i < hubs_.size(); ++i) {
    bullet::WheelDesc d;
    // The spring hangs from a point one rest length above the hub, so at rest length the wheel
    // sits exactly at its starting place.
    d.connection = hubs_[i] + Vector3(0, suspensionRestLength, 0);
    d.radius = wheelRadius;
    d.restLength = suspensionRestLength;
    d.steered = static_cast<int>(i) < steeredWheels;
    descs.push_back(d);
  }
  bullet::VehicleDesc v;
  v.stiffness = suspensionStiffness;
  v.compression = suspensionCompression;
  v.relaxation = suspensionDamping;
  v.frictionSlip = frictionSlip;
  v.rollInfluence = rollInfluence;
  v.maxTravel = suspensionRestLength;
  // The cap grows with the mass: 50 kg allows 5000, while anything below 1 kg counts as 1 and gets
  // 100.
  v.maxSpringForce = std::max(1.0f, body_->mass) * 100;
  id_ = world.CreateVehicle(chassis, v, descs);
  world_ = &world;
  chassis_ = chassis;
  return true;
}

// The stored world pointer is only compared, so one left from a replaced world does no harm. A
// second call finds it null and destroys nothing.
void RaycastVehicle::Disconnect() {
  PhysicsScene& scene = PhysicsScene::Get();
  if (world_ == &scene.world()) scene.world().DestroyVehicle(id_);
  world_ = nullptr;
  id_ = -1;
}

void RaycastVehicle::FixedUpdate() {
  if (!Connect()) return;
  bullet::World& world = PhysicsScene::Get().world();
  const int n = static_cast<int>(hubs_.size());
  // The engine force is shared, the brake force is not: 1200 over four wheels drives each with
  // 300, but each brakes with the full brakeForce.
  const float drive = n > 0 ? engineForce / n : 0;
  for (int i = 0; i < n; ++i) {
    const float steer = i < steeredWheels ? steering * kRadiansPerDegree : 0;
    world.SetWheelControls(id_, i, drive, brakeForce, steer);
  }
}

void RaycastVehicle::LateUpdate() {
  if (!body_ || world_ != &PhysicsScene::Get().world()) return;
  const bullet::World& world = PhysicsScene::Get().world();
  for (size_t i = 0; i < hubs_.size() && i < wheels.size(); ++i) {
    Transform* w = wheels[i].get();
    if (!w) continue;
    const bullet::WheelState s = world.wheelState(id_, static_cast<int>(i));
    // A shorter spring lifts the wheel: with a rest length of 0.3 and a spring of 0.2 it sits 0.1
    // above its hub at rest.
    const Vector3 hub = hubs_[i] + Vector3(0, suspensionRestLength - s.springLength, 0);
    // The spin applies first, about the wheel's own x, and the steering then turns the spinning
    // wheel about the body's up. Swapped, the axle would not follow the steering.
    const Quaternion turn = AngleAxis(s.steering / kRadiansPerDegree, {0, 1, 0}) *
                            AngleAxis(s.spin / kRadiansPerDegree, {1, 0, 0});
    w->SetPositionAndRotation(transform().TransformPoint(hub), transform().rotation() * turn);
  }
}

void RaycastVehicle::OnDisable() { Disconnect(); }
void RaycastVehicle::OnDestroy() { Disconnect(); }

float RaycastVehicle::forwardSpeed() const {
  if (world_ != &PhysicsScene::Get().world()) return 0;
  return PhysicsScene::Get().world().vehicleForwardSpeed(id_);
}

int RaycastVehicle::wheelsOnGround() const {
  if (world_ != &PhysicsScene::Get().world()) return 0;
  int n = 0;
  for (size_t i = 0; i < hubs_.size(); ++i)
    n += PhysicsScene::Get().world().wheelState(id_, static_cast<int>(i)).contact;
  return n;
}

// Only settings and controls are listed; hubs, ids and the world pointer are rebuilt by Start and
// Connect.
void RaycastVehicle::Reflect(TypeBuilder<RaycastVehicle>& t) {
  t.Field("wheels", &RaycastVehicle::wheels);
  t.Field("steeredWheels", &RaycastVehicle::steeredWheels);
  t.Field("wheelRadius", &RaycastVehicle::wheelRadius);
  t.Field("suspensionRestLength", &RaycastVehicle::suspensionRestLength);
  t.Field("suspensionStiffness", &RaycastVehicle::suspensionStiffness);
  t.Field("suspensionCompression", &RaycastVehicle::suspensionCompression);
  t.Field("suspensionDamping", &RaycastVehicle::suspensionDamping);
  t.Field("frictionSlip", &RaycastVehicle::frictionSlip);
  t.Field("rollInfluence", &RaycastVehicle::rollInfluence);
  t.Field("engineForce", &RaycastVehicle::engineForce);
  t.Field("brakeForce", &RaycastVehicle::brakeForce);
  t.Field("steering", &RaycastVehicle::steering);
}

WORKSITE_COMPONENT(RaycastVehicle)

}  // namespace ws
